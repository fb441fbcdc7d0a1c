// The main window's start: the splash, the fade-in, the start file.
#include "app/StartUp.h"

#include "base/ProgramInfo.h"
#include "dialogs/F_Info_Pro.h"
#include "gui/Locale.h"
#include "gui/WindowPlacement.h"

#include <QWidget>

namespace z9k::gui {

StartUp::StartUp(QWidget& window, bool splash, Hooks hooks)
    : m_window(window), m_splash(splash), m_hooks(std::move(hooks)), m_fadeIn(window) {}

// The splash is posted, since a modal loop must not run inside a paint.
void StartUp::postSplash() {
    QMetaObject::invokeMethod(
        &m_window, [this] { m_hooks.run([this] { runSplash(); }); }, Qt::QueuedConnection);
}

// The splash runs once, after the first paint: the flag is set at once so that paints
// arriving while the splash is up do nothing.
void StartUp::firstPaint() {
    if (m_firstPaint) {
        return;
    }
    m_firstPaint = true;
    if (m_splash) {
        postSplash();
    } else {
        m_hooks.openStartFile();
    }
}

void StartUp::showAtStart() {
    CentreAtStart(m_window);
    if (!m_splash) {
        m_window.show();
        return;
    }
    // The splash comes before the main window is on the screen at all: the first-paint
    // step runs now, without a paint, and shows the window when the splash has closed.
    m_firstPaint = true;
    postSplash();
}

void StartUp::runSplash() {
    m_window.hide();
    if (TAboutBox* about = m_hooks.aboutBox()) {
        about->Pro_Version = ToQString(kVersionText);
        CentreOnScreen(*about);
        about->exec();
    }
    m_fadeIn.start();
    m_hooks.openStartFile();
}

} // namespace z9k::gui
