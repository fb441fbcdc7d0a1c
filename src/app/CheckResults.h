// Z9K System Check - the main window's part that holds the outcome of the check it shows,
// and the Check menu's windows: the system details, which show every figure of that
// outcome, and the voltage profile, which follows every change of the network.
#pragma once

#include "model/CheckOutcome.h"

#include <QRect>

#include <optional>

class QUndoStack;
class QWidget;

namespace z9k::gui {

class Prompter;
class SystemDetailsWindow;
class VoltageProfileWindow;

class CheckResults {
public:
    CheckResults(QWidget& main, Prompter& prompter, const Z9KModel& model)
        : m_main(main), m_prompter(prompter), m_model(model) {}

    // The whole outcome of the check whose results the window shows (the eight passes, the
    // exact point and every figure of both); empty while none are shown. The labels, the
    // markers, the details window and the report show this one value.
    const std::optional<CheckOutcome>& outcome() const { return m_outcome; }
    // What the window shows of a check now, or none; the details window follows.
    void show(std::optional<CheckOutcome> outcome);

    // Check -> System Details: the window beside the main window, never over its grid, the
    // first time only, so that where the user moves it stays for the run.
    void showDetailsWindow();
    // The system details window, once it has been opened (null before).
    SystemDetailsWindow* detailsWindow() const { return m_details; }

    // Check -> Voltage Profile: the window beside the main window the first time, following
    // every step of `undo` (every change of the network and its conditions is one).
    void showProfileWindow(QUndoStack& undo);
    VoltageProfileWindow* profileWindow() const { return m_profile; }

private:
    QWidget& m_main;
    Prompter& m_prompter;
    const Z9KModel& m_model;
    std::optional<CheckOutcome> m_outcome;
    SystemDetailsWindow* m_details = nullptr;
    VoltageProfileWindow* m_profile = nullptr;
};

} // namespace z9k::gui
