// The main window: the Plan menu's windows (the cable schedule, the worst-case conditions
// and the user's cable types) and the edits they hand back as undo steps.
#include "app/F_Main.h"
#include "app/FileRequests.h"
#include "dialogs/CableScheduleWindow.h"
#include "dialogs/CableTypesWindow.h"
#include "dialogs/ConditionsDialog.h"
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
    step(QStringLiteral("Worst-Case Conditions"), [&] {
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
                });
    }
    m_cableTypesWindow->show();
    m_cableTypesWindow->raise();
    m_cableTypesWindow->activateWindow();
}

} // namespace z9k::gui
