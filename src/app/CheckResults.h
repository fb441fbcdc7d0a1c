// Z9K System Check - the main window's part that holds the outcome of the check it shows,
// and the system details window, which shows every figure of that outcome.
#pragma once

#include "model/CheckOutcome.h"

#include <QRect>

#include <optional>

class QWidget;

namespace z9k::gui {

class SystemDetailsWindow;

// The details window gets at least this width (in pixels, its frame included) beside the
// main window.
inline constexpr int kDetailsMinimumWidth = 320;

class CheckResults {
public:
    explicit CheckResults(QWidget& main) : m_main(main) {}

    // The whole outcome of the check whose results the window shows (the eight passes, the
    // exact point and every figure of both); empty while none are shown. The labels, the
    // markers, the details window and the report show this one value.
    const std::optional<CheckOutcome>& outcome() const { return m_outcome; }
    // What the window shows of a check now, or none; the details window follows.
    void show(std::optional<CheckOutcome> outcome);

    // Check -> System Details: the window beside the main window, never over `keepFree`
    // (the grid, in screen coordinates), the first time only, so that where the user moves
    // it stays for the run.
    void showDetailsWindow(const QRect& keepFree);
    // The system details window, once it has been opened (null before).
    SystemDetailsWindow* detailsWindow() const { return m_details; }

private:
    QWidget& m_main;
    std::optional<CheckOutcome> m_outcome;
    SystemDetailsWindow* m_details = nullptr;
};

} // namespace z9k::gui
