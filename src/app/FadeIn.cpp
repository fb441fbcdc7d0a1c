// The fade-in of the main window.
#include "app/FadeIn.h"

#include <QWidget>

namespace z9k::gui {

// A precise timer keeps the 10 ms steps even.
FadeIn::FadeIn(QWidget& window) : m_window(window) {
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
}

// The level is reset so that a fade can run again; the window is shown transparent and painted
// before the first tick.
void FadeIn::start() {
    m_level = 0;
    m_window.setWindowOpacity(0.0);
    m_window.show();
    m_window.repaint();
    m_timer.start();
}

// Opacities 0, 4, ..., 252, then opaque.
void FadeIn::step() {
    // After level 252 the level becomes 256, which stops the timer.
    m_window.setWindowOpacity(m_level / 255.0);
    m_window.repaint();
    m_level += 4;
    if (m_level >= 256) {
        m_timer.stop();
        m_window.setWindowOpacity(1.0);
    }
}

} // namespace z9k::gui
