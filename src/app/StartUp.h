// Z9K System Check - how the main window comes on the screen: the splash (the about
// window) first, then the window fades in, then the file named on the command line opens.
#pragma once

#include "app/FadeIn.h"
#include "app/MainMenus.h"

#include <functional>

class QWidget;

namespace z9k::gui {

class TAboutBox;

class StartUp {
public:
    struct Hooks {
        std::function<TAboutBox*()> aboutBox; // the splash, once the dialogs exist
        std::function<void()> openStartFile;  // the file named on the command line
        RunCommand run;                       // a step under the window's error report
    };
    // `splash`: off in tests that look at the window itself.
    StartUp(QWidget& window, bool splash, Hooks hooks);

    // The window's first paint: the splash, posted, or at once the start file.
    void firstPaint();
    // The window's start: centred on its screen, and on the screen only after the splash
    // (or at once without it).
    void showAtStart();
    // The splash: the window hidden, the about window modal, then the fade-in.
    void runSplash();

    bool firstPaintDone() const { return m_firstPaint; }
    FadeIn& fadeIn() { return m_fadeIn; }
    const FadeIn& fadeIn() const { return m_fadeIn; }

private:
    void postSplash();

    QWidget& m_window;
    bool m_splash;
    Hooks m_hooks;
    FadeIn m_fadeIn;
    bool m_firstPaint = false;
};

} // namespace z9k::gui
