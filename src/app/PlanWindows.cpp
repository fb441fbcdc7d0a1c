// The main window's Plan menu: its windows, the kept runs and the catalogue.
#include "app/PlanWindows.h"

#include "app/ColumnWindows.h"
#include "app/FileRequests.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/CableTypesWindow.h"
#include "dialogs/ConditionsDialog.h"
#include "dialogs/SizeCablesWindow.h"
#include "files/CableTypesFile.h"
#include "gui/Locale.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace z9k::gui {

// Nothing is created here: each window and the catalogue come into being on first use, and `main`,
// `model` and `undo` must outlive this object.
PlanWindows::PlanWindows(QWidget& main, Prompter& prompter, const Z9KModel& model, QUndoStack& undo,
                         PlanEdits edits)
    : m_main(main), m_prompter(prompter), m_model(model), m_undo(undo), m_edits(std::move(edits)) {}

// The windows read the kept runs and the catalogue held here: they go first.
PlanWindows::~PlanWindows() {
    // The conditions dialog and the cable types window are given no catalogue or kept runs, so
    // they are left to their parent `m_main`.
    delete m_sizing;
    delete m_schedule;
}

const CableCatalog& PlanWindows::catalog() {
    // The loaded flag is set even when reading failed, so a broken file is read once per session,
    // not on every call; the error text stays for the schedule window.
    if (!m_catalogLoaded) {
        LoadedCableCatalog loaded = LoadCableCatalog(CableTypesFilePath());
        m_catalog = std::move(loaded.catalog);
        m_catalogError = ToQString(loaded.error);
        m_catalogLoaded = true;
    }
    return m_catalog;
}

// Show comes first, so a closed window reappears; raise then brings it to the front, and
// activation gives it the focus.
void PlanWindows::raise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void PlanWindows::showCableSchedule() {
    // The window is built only once; later calls just bring it forward. Only the schedule is
    // handed the catalogue's load error.
    if (!m_schedule) {
        m_schedule = new CableScheduleWindow(m_prompter, m_model, catalog(), m_keptRuns, &m_main);
        m_schedule->catalogChanged(m_catalogError);
        // A single edited run goes out as a one-element list, so both windows use the same
        // changeRuns path and each edit is one undo step.
        m_schedule->setEditRun([this](const QString& text, int cell, const TLeitung& run) {
            m_edits.changeRuns(text, {{cell, run}});
        });
        m_schedule->setExportRequest([this] { return ScheduleCsvRequest(m_model); });
        m_schedule->setKeepRun([this](int cell, bool keep) { keepRun(cell, keep); });
        // Every change of the network is an undo step, and so is every undo and redo: the
        // figures follow each of them.
        QObject::connect(&m_undo, &QUndoStack::indexChanged, m_schedule,
                         [this] { command([this] { m_schedule->refresh(); }); });
        // Each window has its own slot beside the main window, so the windows do not cover one
        // another.
        PlaceBesideMain(*m_schedule, m_main, kScheduleSlot, CableScheduleWindow::kWantedSize);
    }
    raise(*m_schedule);
}

void PlanWindows::showSizeCables() {
    if (!m_sizing) {
        m_sizing = new SizeCablesWindow(m_prompter, m_model, catalog(), m_keptRuns, &m_main);
        m_sizing->catalogChanged();
        m_sizing->setApplyRuns(
            [this](const QString& text, const std::vector<std::pair<int, TLeitung>>& runs) {
                m_edits.changeRuns(text, runs);
            });
        // A preview of a network that has changed since is sized again.
        QObject::connect(&m_undo, &QUndoStack::indexChanged, m_sizing,
                         [this] { command([this] { m_sizing->refresh(); }); });
        // The sizing window is placed at the size it already has, unlike the other windows, which
        // ask for a fixed wanted size.
        PlaceBesideMain(*m_sizing, m_main, kSizingSlot, m_sizing->size());
    }
    raise(*m_sizing);
}

void PlanWindows::editWorstCaseConditions() {
    // The dialog is kept between openings, so it is filled from the model each time and never
    // shows an edit cancelled earlier.
    if (!m_conditions) {
        m_conditions = new ConditionsDialog(m_prompter, &m_main);
    }
    m_conditions->setConditions(m_model.WorstCase);
    // Cancel changes nothing and records no undo step.
    if (m_conditions->exec() != QDialog::Accepted) {
        return;
    }
    m_edits.changeConditions(
        QCoreApplication::translate("z9k::gui::TForm1", "Worst-Case Conditions"),
        m_conditions->conditions());
}

void PlanWindows::showCableTypes() {
    if (!m_cableTypes) {
        m_cableTypes = new CableTypesWindow(m_prompter, CableTypesFilePath(), &m_main);
        // The saved types arrive through `command`, so a failure while the windows refresh is
        // handled by the same guarded path as the other commands.
        QObject::connect(
            m_cableTypes, &CableTypesWindow::saved, &m_main,
            [this](const std::vector<CableType>& types) { command([&] { catalogSaved(types); }); });
        PlaceBesideMain(*m_cableTypes, m_main, kCableTypesSlot, CableTypesWindow::kWantedSize);
    }
    raise(*m_cableTypes);
}

void PlanWindows::catalogSaved(const std::vector<CableType>& types) {
    // The catalogue is rebuilt from the saved types, not read again from the file. The loaded flag
    // stops catalog() from overwriting it, and the old error is cleared.
    m_catalog = CableCatalog(types);
    m_catalogError.clear();
    m_catalogLoaded = true;
    if (m_schedule) {
        m_schedule->catalogChanged();
    }
    if (m_sizing) {
        m_sizing->catalogChanged();
    }
}

// Because the runs are a set, ticking a cell twice or unticking one not kept changes nothing, but
// the open windows are still told.
void PlanWindows::keepRun(int cell, bool keep) {
    if (keep) {
        m_keptRuns.insert(cell);
    } else {
        m_keptRuns.erase(cell);
    }
    keptRunsChanged();
}

void PlanWindows::anotherProject() {
    // With nothing kept there is nothing to tell the windows, so the return saves them a refresh.
    if (m_keptRuns.empty()) {
        return;
    }
    m_keptRuns.clear();
    keptRunsChanged();
}

// A window not yet opened is skipped; it reads the current set when it is created.
void PlanWindows::keptRunsChanged() {
    if (m_schedule) {
        m_schedule->keptRunsChanged();
    }
    if (m_sizing) {
        m_sizing->keptRunsChanged();
    }
}

} // namespace z9k::gui
