// The outcome of the check the main window shows, and the system details window.
#include "app/CheckResults.h"

#include "app/ColumnWindows.h"
#include "dialogs/SystemDetailsWindow.h"
#include "dialogs/VoltageProfileWindow.h"
#include "gui/ErrorReport.h"

#include <QUndoStack>

namespace z9k::gui {

// The outcome is stored even before the details window exists, so opening the window later can
// replay it; an empty outcome shows no results.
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

void CheckResults::showDetailsWindow() {
    if (!m_details) {
        m_details = new SystemDetailsWindow(&m_main);
        // The first opening replays the stored outcome and places the window once. Later calls
        // only show, raise and activate it, so a window the user has moved stays where it is.
        show(m_outcome);
        PlaceBesideMain(*m_details, m_main, kDetailsSlot, m_details->size());
    }
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

void CheckResults::showProfileWindow(QUndoStack& undo) {
    if (!m_profile) {
        m_profile = new VoltageProfileWindow(m_model, &m_main);
        // Connected only when the window is created, so each undo step refreshes the profile
        // exactly once, under Guarded.
        QObject::connect(&undo, &QUndoStack::indexChanged, m_profile, [this] {
            Guarded(m_prompter, &m_main, [this] { m_profile->refresh(); });
        });
        PlaceBesideMain(*m_profile, m_main, kProfileSlot, VoltageProfileWindow::kWantedSize);
    }
    m_profile->show();
    m_profile->raise();
    m_profile->activateWindow();
}

} // namespace z9k::gui
