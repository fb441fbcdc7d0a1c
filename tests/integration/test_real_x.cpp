// The program under a real window manager: openbox in its own Xvfb at 1366 x 768, the
// screen on which the lower buttons once went off the bottom. Where the windows go, and
// the splash before the main window. Skipped where Xvfb, openbox or the X tools are absent.
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

// The screen of the first test and the default size of every Desktop; its right() is 1365 and
// bottom() 767, because QRect counts those edges inclusively.
const QRect kScreen(0, 0, 1366, 768);

// Starts from the whole system environment and replaces only DISPLAY, so each child process draws
// on the test's own Xvfb and not on the user's screen.
QProcessEnvironment WithDisplay(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// Waits at most 10 s and returns only standard output, decoded as local 8-bit text; a tool that
// does not start or does not finish yields an empty or partial string, which callers treat as "not
// yet".
QString RunTool(const QString& display, const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(WithDisplay(display));
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Polls every 20 ms and asks once more after the deadline, so a condition that came true during
// the last sleep still counts. Callers' lambdas store what they found in captured variables, so
// after the call those variables hold the results of the last poll.
template <class F> bool WaitUntil(int milliseconds, F&& done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        QThread::msleep(20);
    }
    return done();
}

// Xvfb with openbox running on it; both end with the object.
class Desktop {
public:
    // Xvfb picks a free display itself and writes its number to file descriptor 1, stdout here, so
    // tests never clash over a fixed number: "99" read there becomes ":99". If Xvfb does not start
    // or prints nothing, the object stays with ready() false and an empty display.
    explicit Desktop(const QSize& screen = kScreen.size()) {
        const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        m_x.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), size, QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
        if (!m_x.waitForStarted(10000) || !m_x.waitForReadyRead(10000)) {
            return;
        }
        m_display =
            QStringLiteral(":") + QString::fromLatin1(m_x.readAllStandardOutput()).trimmed();
        // openbox must see the new display, not the inherited one, or it would manage the wrong
        // screen.
        m_wm.setProcessEnvironment(WithDisplay(m_display));
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The window manager is up once it has announced itself on the root window.
        m_ready = m_wm.waitForStarted(10000) && WaitUntil(10000, [this] {
                      // xprop prints "window id" only once the property exists; before that, its
                      // output lacks those words and the poll goes on.
                      return RunTool(m_display, QStringLiteral("xprop"),
                                     {QStringLiteral("-root"),
                                      QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                          .contains(QStringLiteral("window id"));
                  });
    }
    // The window manager ends first, while its X server still runs; either process gets 5 s after
    // terminate() before it is killed.
    ~Desktop() {
        for (QProcess* p : {&m_wm, &m_x}) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    bool ready() const { return m_ready; }
    QString display() const { return m_display; }

private:
    QProcess m_x;
    QProcess m_wm;
    QString m_display;
    bool m_ready = false;
};

// The viewable top-level windows named `name` whose client area is `width` wide (any
// width for -1): their ids.
QStringList Windows(const QString& display, const QString& name, int width) {
    // One xwininfo call lists the tree; the regex takes the window id, the quoted name and the
    // first "WxH+" after it, the client size. For a line such as 0x1a00003 "Z9K System Check":
    // (...) 714x500+0+0 it captures 0x1a00003, the name and 714.
    const QString tree = RunTool(display, QStringLiteral("xwininfo"),
                                 {QStringLiteral("-root"), QStringLiteral("-tree")});
    const QRegularExpression line(
        QString::fromLatin1(R"re((0x[0-9a-f]+) "([^"]*)": .*?(\d+)x(\d+)\+)re"));
    QStringList ids;
    for (const QString& l : tree.split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        // Lines that are not windows, other names, or another width when a width is asked for are
        // passed over; -1 turns the width test off.
        if (!m.hasMatch() || m.captured(2) != name ||
            (width >= 0 && m.captured(3).toInt() != width)) {
            continue;
        }
        // A second xwininfo per candidate drops windows that exist but are unmapped or hidden.
        const QString info =
            RunTool(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)});
        if (info.contains(QStringLiteral("Map State: IsViewable"))) {
            ids << m.captured(1);
        }
    }
    return ids;
}

// A window's frame on the screen: its client area as xwininfo gives it, grown by the
// frame the window manager announces in _NET_FRAME_EXTENTS.
std::optional<QRect> Frame(const QString& display, const QString& id) {
    // The lambda reads one "Name:  number" field of xwininfo, allowing a minus sign for windows
    // partly off the screen.
    const QString info = RunTool(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto field = [&info](const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        const auto m = re.match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto w = field("Width");
    const auto h = field("Height");
    const QString extents =
        RunTool(display, QStringLiteral("xprop"),
                {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    // _NET_FRAME_EXTENTS lists left, right, top, bottom. Until the window manager has set it, the
    // match fails and the result is nullopt, which the callers poll on.
    const auto e =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (!x || !y || !w || !h || !e.hasMatch()) {
        return std::nullopt;
    }
    const int left = e.captured(1).toInt();
    const int right = e.captured(2).toInt();
    const int top = e.captured(3).toInt();
    const int bottom = e.captured(4).toInt();
    // For a client 714 x 500 at 326, 134 with extents 1, 1, 20, 4 this gives 716 x 524 at 325,
    // 114.
    return QRect(*x - left, *y - top, *w + left + right, *h + top + bottom);
}

std::string Describe(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + ", " + std::to_string(r.y());
}

// Starts the program on `display` with its settings in the throwaway folder `config`.
bool StartProgram(QProcess& program, const QString& display, const QTemporaryDir& config) {
    // An unusable temporary folder fails at once, before any process starts.
    if (!config.isValid()) {
        return false;
    }
    QProcessEnvironment env = WithDisplay(display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Settings go into the throwaway folder, so each run starts from none and the user's own are
    // left alone.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Z9K_PROGRAM), {});
    return program.waitForStarted(10000);
}

// True as soon as any of the five programs is absent from the search path.
bool ToolsMissing() {
    for (const char* tool : {"Xvfb", "openbox", "xwininfo", "xprop", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return true;
        }
    }
    return false;
}

TEST(RealX, WindowsPlacedOnA1366By768Screen) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "Xvfb, openbox or the X tools are not installed";
    }
    Desktop desktop;
    ASSERT_TRUE(desktop.ready()) << "Xvfb with openbox did not start";
    const QString display = desktop.display();

    QProcess program;
    QTemporaryDir config;
    ASSERT_TRUE(StartProgram(program, display, config));

    // The splash first; the main window is not mapped before it.
    const QString title = QStringLiteral("Z9K System Check");
    bool splashSeen = false;
    bool mainBeforeSplash = false;
    QString mainWindow;
    // The splash and the main window share a title and differ only in client width, 441 against
    // 714. splashSeen and mainBeforeSplash latch once true; the loop ends when the main window
    // shows after the splash or the program has exited, and runs the full 40 s when the splash is
    // never seen.
    WaitUntil(40000, [&] {
        if (!splashSeen) {
            splashSeen = !Windows(display, title, 441).isEmpty();
        }
        const QStringList main = Windows(display, title, 714);
        mainBeforeSplash = mainBeforeSplash || (!main.isEmpty() && !splashSeen);
        if (splashSeen && !main.isEmpty()) {
            mainWindow = main.front();
        }
        return !mainWindow.isEmpty() || program.state() != QProcess::Running;
    });
    EXPECT_TRUE(splashSeen);
    EXPECT_FALSE(mainBeforeSplash) << "the main window was on the screen before the splash";
    // On failure the program's error output is printed.
    ASSERT_FALSE(mainWindow.isEmpty()) << program.readAllStandardError().toStdString();

    // Centred at its final size (once framed), the whole frame on the screen.
    QRect main;
    // The window manager may show the window before moving it to its final place, so the frame is
    // polled until its left and right gaps differ by at most 1 px: a 716 px frame at x 325 has
    // right() 1040, and both gaps are 325.
    WaitUntil(5000, [&] {
        const auto frame = Frame(display, mainWindow);
        main = frame.value_or(QRect());
        return frame &&
               std::abs((main.left() - kScreen.left()) - (kScreen.right() - main.right())) <= 1;
    });
    // An empty QRect remains only when no frame was ever read; a frame that never got centred
    // stays in main for the checks below to report.
    ASSERT_FALSE(main.isNull()) << "no frame for the main window";
    EXPECT_TRUE(kScreen.contains(main)) << Describe(main);
    EXPECT_LE(std::abs((main.left() - kScreen.left()) - (kScreen.right() - main.right())), 1)
        << Describe(main);
    EXPECT_LE(std::abs((main.top() - kScreen.top()) - (kScreen.bottom() - main.bottom())), 1)
        << Describe(main);

    // Ctrl+D: the details window beside it, over no part of it.
    RunTool(display, QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow,
             QStringLiteral("key"), QStringLiteral("ctrl+d")});
    // Ctrl+D was sent with --sync, which waits until the main window is active, so the key reaches
    // it.
    QString detailsWindow;
    WaitUntil(10000, [&] {
        const QStringList found = Windows(display, QStringLiteral("System Details"), -1);
        detailsWindow = found.isEmpty() ? QString() : found.front();
        return !detailsWindow.isEmpty();
    });
    ASSERT_FALSE(detailsWindow.isEmpty()) << "Ctrl+D showed no details window";
    std::optional<QRect> details;
    // The assignment inside the lambda keeps the last frame read, so the checks below see what the
    // window manager last announced.
    WaitUntil(5000, [&] { return (details = Frame(display, detailsWindow)).has_value(); });
    ASSERT_TRUE(details.has_value());
    EXPECT_FALSE(details->intersects(main)) << Describe(*details) << " over " << Describe(main);
    EXPECT_TRUE(kScreen.contains(*details)) << Describe(*details);

    // A program still running shows that opening the details window did not end it.
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(5000);
}


// Every window of the program open at once, under a window manager on the two screens a
// planner's laptop has: each whole on the screen, none over the main window or another.
TEST(RealX, EveryWindowOpenAtOnceBesideTheMainWindowAndEachOther) {
    if (ToolsMissing()) {
        GTEST_SKIP() << "Xvfb, openbox or the X tools are not installed";
    }
    // Each entry of keys is sent in its own xdotool call, so a menu opened by alt+p is on the
    // screen before its letter comes.
    struct Window {
        const char* title;
        QStringList keys; // xdotool key arguments, one call each
    };
    const Window windows[] = {
        {"Cable Schedule", {QStringLiteral("ctrl+l")}},
        {"System Details", {QStringLiteral("ctrl+d")}},
        {"Size Cables", {QStringLiteral("alt+p"), QStringLiteral("z")}},
        {"Voltage Profile", {QStringLiteral("alt+c"), QStringLiteral("p")}},
        {"Cable Types", {QStringLiteral("alt+p"), QStringLiteral("t")}},
    };
    // Each size gets its own Desktop and program, both ended at the end of the iteration.
    for (const QSize screenSize : {QSize(1366, 768), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(screenSize.width()) + " x " +
                     std::to_string(screenSize.height()));
        const QRect screen({0, 0}, screenSize);
        Desktop desktop(screenSize);
        ASSERT_TRUE(desktop.ready()) << "Xvfb with openbox did not start";
        const QString display = desktop.display();

        QProcess program;
        QTemporaryDir config;
        ASSERT_TRUE(StartProgram(program, display, config));

        const QString title = QStringLiteral("Z9K System Check");
        QString mainWindow;
        std::optional<QRect> centred;
        // Unlike the first test, no splash is tracked here; the loop waits only until the main
        // frame is horizontally centred or the program has exited.
        WaitUntil(40000, [&] {
            const QStringList main = Windows(display, title, 714);
            if (!main.isEmpty()) {
                mainWindow = main.front();
                centred = Frame(display, mainWindow);
            }
            // Centred once the window manager has framed it.
            return (centred && std::abs(centred->left() - (screen.right() - centred->right())) <=
                                   1) ||
                   program.state() != QProcess::Running;
        });
        // Only the presence of a frame is asserted: after a timeout centred may hold a frame that
        // is not centred, and the later left-edge check catches that.
        ASSERT_TRUE(centred.has_value()) << program.readAllStandardError().toStdString();

        std::vector<std::pair<std::string, QRect>> frames;
        // The windows open one after another and all stay open, so each later one has to find room
        // beside every earlier one.
        for (const Window& w : windows) {
            SCOPED_TRACE(w.title);
            for (const QString& key : w.keys) {
                RunTool(display, QStringLiteral("xdotool"),
                        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow,
                         QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
            }
            QString id;
            WaitUntil(20000, [&] {
                const QStringList found = Windows(display, QString::fromLatin1(w.title), -1);
                id = found.isEmpty() ? QString() : found.front();
                return !id.isEmpty();
            });
            ASSERT_FALSE(id.isEmpty()) << "the window did not open";
            std::optional<QRect> frame;
            WaitUntil(5000, [&] { return (frame = Frame(display, id)).has_value(); });
            ASSERT_TRUE(frame.has_value());
            frames.emplace_back(w.title, *frame);
        }
        // Where the main window stands now: where it was while the screen had room beside it,
        // at the left edge where only that gives the room.
        const std::optional<QRect> main = Frame(display, mainWindow);
        ASSERT_TRUE(main.has_value());
        // At 1366 px the main window must still be where it was centred; on the narrower screen it
        // must stand at x 0.
        EXPECT_EQ(main->left(), screenSize.width() >= 1366 ? centred->left() : 0)
            << Describe(*main);
        // Each frame is checked against the screen, the main window and every earlier frame, so
        // each pair is compared exactly once.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const auto& [name, frame] = frames[i];
            EXPECT_TRUE(screen.contains(frame)) << name << ": " << Describe(frame);
            EXPECT_FALSE(frame.intersects(*main))
                << name << ": " << Describe(frame) << " over " << Describe(*main);
            EXPECT_GE(frame.width(), 300) << name;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(frame.intersects(frames[j].second))
                    << name << " over " << frames[j].first;
            }
        }
        program.kill();
        program.waitForFinished(5000);
    }
}

} // namespace
