// Starts the real program in a real X server (Xvfb) and waits for its main window.
#include "app/WorstCaseStatus.h"
#include "base/ProgramInfo.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace {

class XServer {
public:
    XServer() {
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)) {
            m_display = QStringLiteral(":") +
                        QString::fromLatin1(m_process.readAllStandardOutput()).trimmed();
        }
    }
    ~XServer() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

QString RunTool(const QString& display, const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The id of a viewable top-level window with this name and client size (any size for
// -1), or empty. The height may be up to `taller` pixels more (a menu bar above a client
// area).
QString FindWindow(const QString& display, const QString& name, int width, int height,
                   int taller = 0) {
    const QString tree = RunTool(display, QStringLiteral("xwininfo"),
                                 {QStringLiteral("-root"), QStringLiteral("-tree")});
    const QRegularExpression line(
        QString::fromLatin1(R"re((0x[0-9a-f]+) "([^"]*)": .*?(\d+)x(\d+)\+)re"));
    for (const QString& l : tree.split('\n')) {
        const auto m = line.match(l);
        if (!m.hasMatch() || m.captured(2) != name ||
            (width >= 0 && m.captured(3).toInt() != width) ||
            (height >= 0 &&
             (m.captured(4).toInt() < height || m.captured(4).toInt() > height + taller))) {
            continue;
        }
        const QString info =
            RunTool(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)});
        if (info.contains(QStringLiteral("Map State: IsViewable"))) {
            return m.captured(1);
        }
    }
    return {};
}

// The title a window manager shows: the window's _NET_WM_NAME.
QString TitleBarText(const QString& display, const QString& window) {
    const QString out = RunTool(
        display, QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    const qsizetype first = out.indexOf(QLatin1Char('"'));
    const qsizetype last = out.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first) {
        return QStringLiteral("<no _NET_WM_NAME: %1>").arg(out.trimmed());
    }
    return out.mid(first + 1, last - first - 1)
        .replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

// Waits up to `seconds` for `found` to give a non-empty text.
template <class F> QString WaitFor(int seconds, F&& found) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    QString result;
    while (std::chrono::steady_clock::now() < deadline && (result = found()).isEmpty()) {
        QThread::msleep(200);
    }
    return result;
}

// Starts the program in a fresh X server and expects the splash (the about window,
// 441 x 204), then a mapped window with this title: the client area of 714 x 661 and the
// menu bar above it.
void ExpectMainWindow(const QStringList& args, const QString& title) {
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The program's settings (its recent files) go to a throwaway folder.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Z9K_PROGRAM), args);
    ASSERT_TRUE(program.waitForStarted(10000));

    bool splashSeen = false;
    QString mainWindow;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline && mainWindow.isEmpty()) {
        if (program.state() != QProcess::Running) {
            break;
        }
        splashSeen =
            splashSeen ||
            !FindWindow(x.display(), QStringLiteral("Z9K System Check"), 441, 204).isEmpty();
        // The main window is mapped, still transparent, for a moment before the splash too.
        if (splashSeen) {
            mainWindow = FindWindow(x.display(), title, 714, 661, 40);
        }
        QThread::msleep(200);
    }
    EXPECT_TRUE(splashSeen);
    EXPECT_FALSE(mainWindow.isEmpty()) << "no 714 x 661 (and a menu bar) window titled \""
                                       << title.toStdString() << "\" was mapped";
    if (!mainWindow.isEmpty()) {
        EXPECT_EQ(TitleBarText(x.display(), mainWindow), title);
    }
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);
}

TEST(ProgramStart, MainWindowAppearsAfterTheSplash) {
    ExpectMainWindow({}, QStringLiteral("Z9K System Check"));
}

// A project file named on the command line opens after the splash as "Load" opens it: the
// caption names it.
TEST(ProgramStart, OpensTheFileNamedOnTheCommandLine) {
    ExpectMainWindow({QStringLiteral(Z9K_SOURCE_DIR "/tests/files/data/example.z9k")},
                     QStringLiteral("Z9K System Check   [ example.z9k ]"));
}

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

Finished RunProgram(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(Z9K_PROGRAM), args);
    Finished f;
    if (!p.waitForFinished(20000)) {
        ADD_FAILURE() << "the program did not end";
        p.kill();
        p.waitForFinished(5000);
        return f;
    }
    f.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    f.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    f.err = QString::fromLocal8Bit(p.readAllStandardError());
    return f;
}

// What the program answers on the command line, without opening a window.
TEST(ProgramStart, CommandLineAnswers) {
    struct Case {
        QStringList args;
        int status;
        QString out; // the start of stdout
        QString err; // a part of stderr
    };
    const Case cases[] = {
        {{QStringLiteral("--help")},
         0,
         QStringLiteral("Usage: z9k-system-check [options] [FILE]\n"),
         {}},
        {{QStringLiteral("--version")},
         0,
         QStringLiteral("Z9K System Check ") + QString::fromLatin1(z9k::kProgramVersion) +
             QStringLiteral("\n"),
         {}},
        {{QStringLiteral("--bogus")}, 2, {}, QStringLiteral("'bogus'")},
        {{QStringLiteral("--version=3")}, 2, {}, QStringLiteral("'--version'")},
        {{QStringLiteral("a.z9k"), QStringLiteral("b.z9k")}, 2, {}, QStringLiteral("\"b.z9k\"")},
    };
    // --help and --version answer without any display; the rest are refused by a program
    // that has started (on the offscreen platform), before its window shows.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    noDisplay.remove(QStringLiteral("DISPLAY"));
    noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
    noDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Finished f = RunProgram(c.args, c.status == 0 ? noDisplay : offscreen);
        EXPECT_EQ(f.status, c.status) << f.err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(f.out.startsWith(c.out)) << f.out.toStdString();
            EXPECT_EQ(f.err, "");
        } else {
            EXPECT_EQ(f.out, "");
            EXPECT_TRUE(f.err.contains("z9k-system-check: ")) << f.err.toStdString();
            EXPECT_TRUE(f.err.contains(c.err)) << f.err.toStdString();
        }
    }
}

TEST(ProgramStart, TitleBarsShowExactlyTheCaptions) {
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Z9K_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString mainWindow = WaitFor(40, [&] {
        return FindWindow(x.display(), QStringLiteral("Z9K System Check"), 714, 661, 40);
    });
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    EXPECT_EQ(TitleBarText(x.display(), mainWindow), QStringLiteral("Z9K System Check"));
    // The client area lies below the menu bar, above the status bar at the window's bottom.
    const QRegularExpression heightLine(QStringLiteral("Height: (\\d+)"));
    const int windowHeight = heightLine
                                 .match(RunTool(x.display(), QStringLiteral("xwininfo"),
                                                {QStringLiteral("-id"), mainWindow}))
                                 .captured(1)
                                 .toInt();
    ASSERT_GE(windowHeight, 661);
    const int clientTop = windowHeight - 661 - z9k::gui::kStatusBarHeight;

    // "Delete all Settings " (client 261, 628, 120 x 25) asks a question titled "Question".
    // A click that arrives while the window is still starting up is lost, so it is
    // repeated until the box appears; while the box is open, the window takes no click.
    QString box;
    for (int attempt = 0; attempt < 10 && box.isEmpty(); ++attempt) {
        RunTool(x.display(), QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow,
                 QStringLiteral("321"), QString::number(640 + clientTop), QStringLiteral("click"),
                 QStringLiteral("1")});
        box =
            WaitFor(3, [&] { return FindWindow(x.display(), QStringLiteral("Question"), -1, -1); });
    }
    ASSERT_FALSE(box.isEmpty()) << "no window titled exactly \"Question\" appeared";
    EXPECT_EQ(TitleBarText(x.display(), box), QStringLiteral("Question"));

    // Yes (the default button): the caption gets its trailing blank, and the title bar the
    // mark of the change that is not saved, nothing more.
    // Return goes to the box once it has the focus; repeated while the box is still open.
    QString after;
    for (int attempt = 0; attempt < 5 && after.isEmpty(); ++attempt) {
        if (FindWindow(x.display(), QStringLiteral("Question"), -1, -1).isEmpty()) {
            after = TitleBarText(x.display(), mainWindow);
            break;
        }
        RunTool(x.display(), QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), box});
        RunTool(x.display(), QStringLiteral("xdotool"),
                {QStringLiteral("key"), QStringLiteral("Return")});
        after = WaitFor(3, [&] {
            const QString title = TitleBarText(x.display(), mainWindow);
            return title == QStringLiteral("Z9K System Check") ? QString() : title;
        });
    }
    EXPECT_EQ(after, QStringLiteral("Z9K System Check *"));

    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
