// Z9K System Check - the fade-in of the main window after the splash: its opacity rises
// in steps of 4 from 0 to 252 every 10 ms, then it is opaque.
#pragma once

#include <QTimer>

class QWidget;

namespace z9k::gui {

class FadeIn {
public:
    explicit FadeIn(QWidget& window);

    // Shows the window transparent and starts the timer, whose ticks call step().
    void start();
    // One tick: the opacity of the level, then the next level; opaque after the last.
    void step();
    QTimer& timer() { return m_timer; }
    int level() const { return m_level; }

private:
    QWidget& m_window;
    QTimer m_timer;
    int m_level = 0;
};

} // namespace z9k::gui
