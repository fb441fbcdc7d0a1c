// Z9K System Check - the main window's Plan menu as one part: the cable schedule and the
// sizing window beside the main window, the worst-case conditions and the user's own cable
// types, with the one set of kept runs and the one catalogue they all read.
#pragma once

#include "gui/ErrorReport.h"
#include "gui/Prompter.h"
#include "model/CableCatalog.h"
#include "model/Conditions.h"
#include "model/Network.h"

#include <QString>

#include <functional>
#include <set>
#include <utility>
#include <vector>

class QUndoStack;
class QWidget;

namespace z9k::gui {

class CableScheduleWindow;
class CableTypesWindow;
class ConditionsDialog;
class SizeCablesWindow;

// What the Plan windows change in the network: the main window carries out each change as
// one undo step named `text`.
struct PlanEdits {
    std::function<void(const QString& text, const std::vector<std::pair<int, TLeitung>>& runs)>
        changeRuns;
    std::function<void(const QString& text, const Conditions& conditions)> changeConditions;
};

class PlanWindows {
public:
    // The windows belong to `main`, read `model` and follow every step of `undo`.
    PlanWindows(QWidget& main, Prompter& prompter, const Z9KModel& model, QUndoStack& undo,
                PlanEdits edits);
    ~PlanWindows();
    PlanWindows(const PlanWindows&) = delete;
    PlanWindows& operator=(const PlanWindows&) = delete;

    // Plan -> Cable Schedule, Size Cables: the window beside the main window the first time,
    // then brought to the front where it is.
    void showCableSchedule();
    void showSizeCables();
    // Plan -> Worst-Case Conditions: OK changes them as one undo step.
    void editWorstCaseConditions();
    // Plan -> Cable Types: the user's own types; saving them changes the catalogue.
    void showCableTypes();

    // The windows, once they have been opened (null before).
    CableScheduleWindow* scheduleWindow() const { return m_schedule; }
    SizeCablesWindow* sizeCablesWindow() const { return m_sizing; }
    ConditionsDialog* conditionsDialog() const { return m_conditions; }
    CableTypesWindow* cableTypesWindow() const { return m_cableTypes; }

    // The runs the sizing keeps as they are (cell indexes), ticked in the cable schedule;
    // for the session, not saved with the project.
    const std::set<int>& keptRuns() const { return m_keptRuns; }
    // Another project's network: the runs kept belonged to the one before.
    void anotherProject();

    // The built-in families and the user's own types, read from the user's file once, when
    // it is first needed, and again when the cable types window saves it.
    const CableCatalog& catalog();

private:
    void keepRun(int cell, bool keep);
    void catalogSaved(const std::vector<CableType>& types);
    // Tells the open windows that the set of kept runs has changed.
    void keptRunsChanged();
    void raise(QWidget& window);
    template <class F> void command(F&& body) {
        Guarded(m_prompter, &m_main, std::forward<F>(body));
    }

    QWidget& m_main;
    Prompter& m_prompter;
    const Z9KModel& m_model;
    QUndoStack& m_undo;
    PlanEdits m_edits;
    std::set<int> m_keptRuns;
    CableCatalog m_catalog;
    QString m_catalogError; // why the user's types could not be read; empty when they could
    bool m_catalogLoaded = false;
    CableScheduleWindow* m_schedule = nullptr;
    SizeCablesWindow* m_sizing = nullptr;
    ConditionsDialog* m_conditions = nullptr;
    CableTypesWindow* m_cableTypes = nullptr;
};

} // namespace z9k::gui
