// The main window: Check -> Voltage Profile, the charts of the exact figures beside it.
#include "app/F_Main.h"
#include "dialogs/VoltageProfileWindow.h"

#include <QUndoStack>

namespace z9k::gui {

void TForm1::showVoltageProfile() {
    if (!m_profileWindow) {
        m_profileWindow = new VoltageProfileWindow(m_model, this);
        // Every change of the network and of its conditions is an undo step, and so is every
        // undo and redo: the charts follow each of them.
        connect(&m_undo.stack(), &QUndoStack::indexChanged, m_profileWindow,
                [this] { command([this] { m_profileWindow->refresh(); }); });
        m_profileWindow->placeBeside(*this);
    }
    m_profileWindow->show();
    m_profileWindow->raise();
    m_profileWindow->activateWindow();
}

} // namespace z9k::gui
