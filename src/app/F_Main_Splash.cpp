// The main window: the splash (the about window) at the first paint, and the fade-in
// after it.
#include "app/Application.h"
#include "app/F_Main.h"
#include "base/ProgramInfo.h"
#include "dialogs/F_Info_Pro.h"
#include "gui/Locale.h"
#include "gui/WindowPlacement.h"

#include <QPaintEvent>

namespace z9k::gui {

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    command([this] { FormPaint(); });
}

// The splash runs once, after the first paint: the flag is set at once so that paints
// arriving while the splash is up do nothing; the splash itself is posted, since a
// modal loop must not run inside a paint.
void TForm1::FormPaint() {
    if (m_firstPaint) {
        return;
    }
    m_firstPaint = true;
    if (m_options.splash) {
        QMetaObject::invokeMethod(
            this, [this] { command([this] { RunSplash(); }); }, Qt::QueuedConnection);
    } else {
        openStartFile();
    }
}

void TForm1::showAtStart() {
    CentreAtStart(*this);
    if (!m_options.splash) {
        show();
        return;
    }
    // The splash comes before the main window is on the screen at all: the first-paint
    // step runs now, without a paint, and shows the window when the splash has closed.
    m_firstPaint = true;
    QMetaObject::invokeMethod(
        this, [this] { command([this] { RunSplash(); }); }, Qt::QueuedConnection);
}

void TForm1::RunSplash() {
    hide();
    if (m_dialogs.aboutBox) {
        TAboutBox* about = m_dialogs.aboutBox;
        about->Pro_Version = ToQString(kVersionText);
        CentreOnScreen(*about);
        about->exec();
    }
    m_fadeIn.start();
    openStartFile();
}

} // namespace z9k::gui
