// Z9K System Check - the cable schedule window: every horizontal run of the network with
// its cable type and its exact figures under the worst-case conditions, the loudspeakers'
// exact voltages, the headroom and the bill of materials. The figures follow every change
// of the network at once; length and cable type can be edited in the table.
#pragma once

#include "files/ScheduleCsv.h"
#include "gui/Prompter.h"
#include "model/CableCatalog.h"
#include "model/Network.h"
#include "plan/CableSchedule.h"

#include <QWidget>

#include <array>
#include <functional>
#include <set>

class QLabel;
class QTableWidget;

namespace z9k::gui {

// Not modal; belongs to the main window, which tells it of every change (refresh) and
// carries out its edits as undo steps (setEditRun).
class CableScheduleWindow : public QWidget {
    Q_OBJECT
public:
    // An edit of one run: the main window replaces cell `cell` by `run` as one undo step
    // named `text`.
    using EditRun = std::function<void(const QString& text, int cell, const TLeitung& run)>;

    // The window reads the network, the catalogue and the kept runs where their owner keeps
    // them, and is told when they change.
    CableScheduleWindow(Prompter& prompter, const Z9KModel& model, const CableCatalog& catalog,
                        const std::set<int>& keptRuns, QWidget* parent = nullptr);

    void setEditRun(EditRun edit) { m_editRun = std::move(edit); }
    // Where "Export CSV…" proposes to write (its folder and name); the window sets the
    // title, the filters and the suffix.
    void setExportRequest(std::function<FileRequest()> request) {
        m_exportRequest = std::move(request);
    }
    // The catalogue the cable types are named from and chosen in has changed; `error`
    // (empty when none) says why the user's own types could not be read.
    void catalogChanged(const QString& error = {});
    const CableCatalog& catalog() const { return m_catalog; }

    // The runs the sizing keeps as they are (cell indexes): the "Keep" column. Their owner
    // holds them for the session; `keep` hears of every tick and untick and tells the
    // window back through keptRunsChanged.
    void setKeepRun(std::function<void(int cell, bool keep)> keep) { m_keepRun = std::move(keep); }
    void keptRunsChanged();
    // Ticks or unticks "Keep" of a row of the runs' table.
    void setKeep(int tableRow, bool keep);

    // Works the figures out again from the model: after every change of the network.
    void refresh();
    const CableSchedule& schedule() const { return m_schedule; }

    // The edits of the table, by the table's row. The length as typed in the cable data
    // dialog (the user's notation; empty is 0); a cable type by its catalogue name
    // ("custom" changes nothing). A text that is not a number throws with a message.
    void setLength(int tableRow, const QString& text);
    void setCableType(int tableRow, const QString& name);
    // The same from the table's editors: a failure goes to the error report.
    void commitLength(int tableRow, const QString& text);
    void commitCableType(int tableRow, const QString& name);

    // What Ctrl+C copies: the conditions, the runs, the loudspeakers and the bill of
    // materials as tab-separated text.
    QString copyText() const;
    void copy() const;
    // "Export CSV…": the same as comma-separated values, to a file chosen in the save
    // dialog. False when the dialog was cancelled.
    bool exportCsv();
    // "Export Spreadsheet…": the runs and the bill of materials as an .xlsx workbook
    // (WriteScheduleSpreadsheet). False when the dialog was cancelled.
    bool exportSpreadsheet();

    enum Table { Runs = 0, Speakers = 1, Materials = 2 };
    QTableWidget* table(Table which) const { return m_tables[std::size_t(which)]; }
    // The figures below the runs: I(max) and the headroom in words.
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* headingLabel() const { return m_heading; }

    // The size the window asks for: beside a main window of 714 px it fits a screen of
    // 1366 x 768 with its taskbar.
    static constexpr QSize kWantedSize{620, 680};

    // Columns of the runs' table.
    static constexpr int kLengthColumn = 2;
    static constexpr int kCableTypeColumn = 3;
    static constexpr int kLongestLengthColumn = 8;
    static constexpr int kFeedsColumn = 9;
    static constexpr int kKeepColumn = 10; // the window's own, not copied or exported

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(Table which, const TextTable& text);
    // The file an export writes, chosen in the save dialog; empty when it was cancelled.
    QString chooseExportFile(const QString& title, const QString& filter, const QString& suffix);
    void addKeepColumn();
    TLeitung runOfRow(int tableRow, int* cell) const;
    void edit(const QString& what, int cell, const TLeitung& run);

    Prompter& m_prompter;
    const Z9KModel& m_model;
    const CableCatalog& m_catalog;
    const std::set<int>& m_keptRuns;
    CableSchedule m_schedule;
    EditRun m_editRun;
    std::function<void(int cell, bool keep)> m_keepRun;
    std::function<FileRequest()> m_exportRequest;
    QLabel* m_heading = nullptr;
    QLabel* m_catalogError = nullptr;
    QLabel* m_summary = nullptr;
    std::array<QTableWidget*, 3> m_tables{};
};

} // namespace z9k::gui
