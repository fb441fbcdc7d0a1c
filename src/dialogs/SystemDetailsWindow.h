// Z9K System Check - the system details window: every figure of the check the main
// window shows, in tables that copy as tab-separated text.
#pragma once

#include "model/CheckDetails.h"

#include <QWidget>

#include <array>

class QLabel;
class QTableWidget;

namespace z9k::gui {

// A window of its own beside the main window, not modal. The main window tells it what
// it shows: the details of its results, or that there are none. It never keeps a figure
// of results that the main window has hidden.
class SystemDetailsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SystemDetailsWindow(QWidget* parent = nullptr);

    // The results the main window shows now, and the figures of that check.
    void showDetails(const CheckDetails& details);
    // The main window shows no results: before the first check the window says only how
    // to get them; after a change hid them, the empty tables stay.
    void showNoResults();

    // The three tables (overview, loudspeakers, cable runs), in this order.
    enum Table { Summary = 0, Slots = 1, CableRuns = 2 };
    QTableWidget* table(Table which) const { return m_tables[std::size_t(which)]; }
    // What Ctrl+C on a table puts on the clipboard: the header and the selected rows, or
    // every row when none is selected.
    QString copyText(Table which) const;

protected:
    // The tables copy their own way: Ctrl+C reaches the view before any shortcut does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(Table which, const TextTable& text);
    void copy(Table which) const;
    void showTables(bool on);

    QLabel* m_status = nullptr;
    QLabel* m_headroom = nullptr;
    std::array<QLabel*, 3> m_captions{};
    std::array<QTableWidget*, 3> m_tables{};
    QWidget* m_empty = nullptr; // takes the room of the tables while they are hidden
    bool m_checked = false;     // figures of a check were shown once
    std::array<TextTable, 3> m_text{};
};

} // namespace z9k::gui
