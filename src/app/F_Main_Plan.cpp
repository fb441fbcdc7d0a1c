// The main window: the Plan menu's windows (the cable schedule, the worst-case conditions,
// the user's cable types and the sizing of the cables) and the edits they hand back as
// undo steps.
#include "app/F_Main.h"
#include "app/FileRequests.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/CableTypesWindow.h"
#include "dialogs/ConditionsDialog.h"
#include "dialogs/SizeCablesWindow.h"
#include "files/CableTypesFile.h"
#include "gui/Locale.h"

#include <QUndoStack>

namespace z9k::gui {

void TForm1::showCableSchedule() {
    if (!m_scheduleWindow) {
        m_scheduleWindow = new CableScheduleWindow(m_prompter, m_model, this);
        const LoadedCableCatalog loaded = LoadCableCatalog(CableTypesFilePath());
        m_scheduleWindow->setCatalog(loaded.catalog, ToQString(loaded.error));
        m_scheduleWindow->setEditRun([this](const QString& text, int cell, const TLeitung& run) {
            step(text, [&] {
                HideResults();
                m_model.cell(cell) = run;
                ShowCell(cell);
            });
        });
        m_scheduleWindow->setExportRequest([this] { return ScheduleCsvRequest(m_model); });
        m_scheduleWindow->setLocks(m_sizingLocks);
        m_scheduleWindow->setKeepChanged([this](int cell, bool keep) {
            if (keep) {
                m_sizingLocks.insert(cell);
            } else {
                m_sizingLocks.erase(cell);
            }
            if (m_sizeCablesWindow) {
                m_sizeCablesWindow->setLocks(m_sizingLocks);
            }
        });
        // Every change of the network is an undo step, and so is every undo and redo: the
        // figures follow each of them.
        connect(&m_undo.stack(), &QUndoStack::indexChanged, m_scheduleWindow,
                [this] { command([this] { m_scheduleWindow->refresh(); }); });
        m_scheduleWindow->placeBeside(*this);
    }
    m_scheduleWindow->show();
    m_scheduleWindow->raise();
    m_scheduleWindow->activateWindow();
}

void TForm1::editWorstCaseConditions() {
    if (!m_conditionsDialog) {
        m_conditionsDialog = new ConditionsDialog(m_prompter, this);
    }
    m_conditionsDialog->setConditions(m_model.WorstCase);
    if (m_conditionsDialog->exec() != QDialog::Accepted) {
        return;
    }
    step(tr("Worst-Case Conditions"), [&] {
        HideResults();
        m_model.WorstCase = m_conditionsDialog->conditions();
    });
}

void TForm1::showCableTypes() {
    if (!m_cableTypesWindow) {
        m_cableTypesWindow = new CableTypesWindow(m_prompter, CableTypesFilePath(), this);
        connect(m_cableTypesWindow, &CableTypesWindow::saved, this,
                [this](const std::vector<CableType>& types) {
                    if (m_scheduleWindow) {
                        command([&] { m_scheduleWindow->setCatalog(CableCatalog(types)); });
                    }
                    if (m_sizeCablesWindow) {
                        command([&] { m_sizeCablesWindow->setCatalog(CableCatalog(types)); });
                    }
                });
    }
    m_cableTypesWindow->show();
    m_cableTypesWindow->raise();
    m_cableTypesWindow->activateWindow();
}

void TForm1::showSizeCables() {
    if (!m_sizeCablesWindow) {
        m_sizeCablesWindow = new SizeCablesWindow(m_prompter, m_model, this);
        // A catalogue file that cannot be read leaves the built-in families; the schedule
        // and the cable types window say why.
        m_sizeCablesWindow->setCatalog(LoadCableCatalog(CableTypesFilePath()).catalog);
        m_sizeCablesWindow->setApplyRuns(
            [this](const QString& text, const std::vector<std::pair<int, TLeitung>>& runs) {
                step(text, [&] {
                    HideResults();
                    for (const auto& [cell, run] : runs) {
                        m_model.cell(cell) = run;
                        ShowCell(cell);
                    }
                });
            });
        // A preview of a network that has changed since is sized again.
        connect(&m_undo.stack(), &QUndoStack::indexChanged, m_sizeCablesWindow,
                [this] { command([this] { m_sizeCablesWindow->refresh(); }); });
        PlaceBesideMainWindow(*m_sizeCablesWindow, *this, m_sizeCablesWindow->size());
    }
    m_sizeCablesWindow->setLocks(m_sizingLocks);
    m_sizeCablesWindow->show();
    m_sizeCablesWindow->raise();
    m_sizeCablesWindow->activateWindow();
}

void TForm1::clearSizingLocks() {
    m_sizingLocks.clear();
    if (m_scheduleWindow) {
        m_scheduleWindow->setLocks(m_sizingLocks);
    }
    if (m_sizeCablesWindow) {
        m_sizeCablesWindow->setLocks(m_sizingLocks);
    }
}

} // namespace z9k::gui
