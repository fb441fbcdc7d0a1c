// The outcome of the check the main window shows, and the system details window.
#include "app/CheckResults.h"

#include "app/F_Main.h"

#include "dialogs/SystemDetailsWindow.h"
#include "dialogs/VoltageProfileWindow.h"
#include "gui/ErrorReport.h"
#include "gui/WindowPlacement.h"

#include <QMainWindow>
#include <QUndoStack>

namespace z9k::gui {

QRect GridOnScreen(const QWidget& main) {
    const auto* window = qobject_cast<const QMainWindow*>(&main);
    if (!window || !window->centralWidget()) {
        return main.frameGeometry();
    }
    return {window->centralWidget()->mapToGlobal(kGridPlace.topLeft()), kGridPlace.size()};
}

void CheckResults::show(std::optional<CheckOutcome> outcome) {
    m_outcome = std::move(outcome);
    if (!m_details) {
        return;
    }
    if (m_outcome) {
        m_details->showDetails(m_outcome->details);
    } else {
        m_details->showNoResults();
    }
}

void CheckResults::showDetailsWindow(const QRect& keepFree) {
    if (!m_details) {
        m_details = new SystemDetailsWindow(&m_main);
        show(m_outcome);
        PlaceInColumn(*m_details, m_main, keepFree, kDetailsSlot, m_details->size(),
                      kDetailsMinimumWidth);
    }
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

void CheckResults::showProfileWindow(QUndoStack& undo) {
    if (!m_profile) {
        m_profile = new VoltageProfileWindow(m_model, &m_main);
        QObject::connect(&undo, &QUndoStack::indexChanged, m_profile, [this] {
            Guarded(m_prompter, &m_main, [this] { m_profile->refresh(); });
        });
        PlaceInColumn(*m_profile, m_main, GridOnScreen(m_main), kProfileSlot,
                      VoltageProfileWindow::kWantedSize, VoltageProfileWindow::kMinimumWidth);
    }
    m_profile->show();
    m_profile->raise();
    m_profile->activateWindow();
}

} // namespace z9k::gui
