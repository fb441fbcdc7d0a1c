// z9k-manual-pictures: the pictures of the user manual, made by the program's own windows
// on the offscreen platform, so that the manual never shows an older window.
//
//   z9k-manual-pictures [--language en|de] MANUAL_DIR
//
// Writes MANUAL_DIR/en/pictures/*.png with the English windows and number formats and
// MANUAL_DIR/de/pictures/*.png with the German ones (German texts, the decimal comma);
// --language makes the pictures of that language only. The main window's
// pictures are taken by "Screenshot to File" itself, with the file dialog answered by this
// tool; the dialogs and the system details window are rendered the same way.
// Exit status: 0 every picture is written; 1 a picture could not be made or written (the
// message on stderr names it); 2 a wrong command line.
#include "app/Application.h"
#include "app/F_Main.h"
#include "dialogs/SystemDetailsWindow.h"
#include "dialogs/VoltageProfileWindow.h"
#include "files/ProjectFile.h"
#include "gui/Locale.h"
#include "gui/Screenshot.h"
#include "language/Language.h"
#include "model/Examples.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using z9k::gui::DiscardAnswer;
using z9k::gui::FileRequest;

// Answers the window's questions with Yes and its file dialog with the picture to write;
// every message box is a failure, since none belongs in a picture run.
class PicturePrompter : public z9k::gui::Prompter {
public:
    QString nextFile;
    QString failure;

    bool question(QWidget*, const QString&, const QString&) override { return true; }
    DiscardAnswer questionWithSave(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return DiscardAnswer::Yes;
    }
    void error(QWidget*, const QString& title, const QString& text) override {
        record(title, text);
    }
    void warning(QWidget*, const QString& title, const QString& text) override {
        record(title, text);
    }
    void information(QWidget*, const QString& title, const QString& text) override {
        record(title, text);
    }
    void errorReport(QWidget*, const QString& message) override {
        record(QStringLiteral("Error"), message);
    }
    QString chooseFile(QWidget*, const FileRequest&) override {
        QString path = nextFile;
        nextFile.clear();
        return path;
    }

private:
    void record(const QString& title, const QString& text) {
        if (failure.isEmpty()) {
            failure = title + QStringLiteral(": ") + text;
        }
    }
};

void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

void CheckWritten(const QString& path) {
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        Fail(QStringLiteral("the picture \"%1\" was not written").arg(path));
    }
}

void CheckNoMessage(const PicturePrompter& prompter, const QString& what) {
    if (!prompter.failure.isEmpty()) {
        Fail(QStringLiteral("%1: the program said \"%2\"").arg(what, prompter.failure));
    }
}

// The main window as "Screenshot to File" saves it.
void Screenshot(z9k::gui::TForm1& form, PicturePrompter& prompter, const QString& path) {
    QApplication::processEvents();
    prompter.nextFile = path;
    form.Button4Click();
    CheckNoMessage(prompter, path);
    CheckWritten(path);
}

// Opens an example network as "Load" opens a file, and runs the check on it.
void OpenAndCheck(z9k::gui::TForm1& form, PicturePrompter& prompter, const QDir& work,
                  const QString& name, const z9k::Z9KModel& example) {
    const QString path = work.filePath(name);
    z9k::SaveProjectFile(example, z9k::PathFromUtf8(path.toStdString()));
    form.openProjectFile(path);
    CheckNoMessage(prompter, QStringLiteral("loading %1").arg(name));
    form.Button1Click();
    CheckNoMessage(prompter, QStringLiteral("checking %1").arg(name));
}

// A modal dialog of the main window, opened by `open` and rendered once it shows; it is
// then closed with its "Abort", so the network stays as it was.
void DialogPicture(const std::function<void()>& open, const QString& path) {
    bool rendered = false;
    QString failure;
    // Owns the timer's call, which goes with it when `open` shows no dialog.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            failure = QStringLiteral("the dialog for \"%1\" did not open").arg(path);
            return;
        }
        QApplication::processEvents();
        try {
            z9k::gui::WritePng(z9k::gui::RenderClientArea(*dialog), path);
            rendered = true;
        } catch (const std::exception& e) {
            failure = QString::fromStdString(e.what());
        }
        dialog->close();
    });
    open();
    if (!failure.isEmpty()) {
        Fail(failure);
    }
    if (!rendered) {
        Fail(QStringLiteral("the dialog for \"%1\" was not rendered").arg(path));
    }
    CheckWritten(path);
}

// Every picture of the manual in one language, with its texts and its number format.
void WritePictures(z9k::gui::Language language, const QLocale& locale, const QDir& out,
                   const QDir& work) {
    if (!z9k::gui::UseLanguage(language)) {
        Fail(QStringLiteral("the program's %1 texts cannot be loaded")
                 .arg(z9k::gui::LanguageCode(language)));
    }
    QLocale::setDefault(locale);
    PicturePrompter prompter;
    z9k::gui::TForm1::Options options;
    options.splash = false;
    options.openUrl = [](const QUrl&) { return true; };
    options.internetConnected = [](std::uint32_t&) { return false; };
    options.startInstaller = [](const z9k::VerifiedFile&) { return std::string(); };
    options.beep = [] {};
    options.printDialog = [](QPrinter&) { return false; };
    auto form = z9k::gui::CreateWindows(prompter, std::move(options));
    form->show();
    QApplication::processEvents();

    // The network at start.
    Screenshot(*form, prompter, out.filePath(QStringLiteral("main-window.png")));

    // The branch network with two Telvar 10 after the check: one voltage black, one red.
    OpenAndCheck(*form, prompter, work, QStringLiteral("Branch.z9k"), z9k::ExampleBranchTelvar10());
    Screenshot(*form, prompter, out.filePath(QStringLiteral("check-results.png")));
    DialogPicture([&] { form->Image1Click(0); }, out.filePath(QStringLiteral("cable-dialog.png")));
    DialogPicture([&] { form->Image2Click(0); },
                  out.filePath(QStringLiteral("speaker-dialog.png")));
    form->showSystemDetails();
    QApplication::processEvents();
    if (!form->detailsWindow()) {
        Fail(QStringLiteral("the system details window did not open"));
    }
    const QString details = out.filePath(QStringLiteral("system-details.png"));
    z9k::gui::WritePng(z9k::gui::RenderClientArea(*form->detailsWindow()), details);
    CheckWritten(details);
    form->detailsWindow()->close();
    // The voltage profile of the same network, at the size the window asks for (the
    // offscreen screen leaves little room beside the main window).
    form->showVoltageProfile();
    if (!form->profileWindow()) {
        Fail(QStringLiteral("the voltage profile window did not open"));
    }
    form->profileWindow()->resize(z9k::gui::VoltageProfileWindow::kWantedSize);
    QApplication::processEvents();
    const QString profile = out.filePath(QStringLiteral("voltage-profile.png"));
    z9k::gui::WritePng(z9k::gui::RenderClientArea(*form->profileWindow()), profile);
    CheckWritten(profile);
    form->profileWindow()->close();

    // A voltage shown black whose exact value lies below 32.0 V: the orange marker.
    OpenAndCheck(*form, prompter, work, QStringLiteral("Marker.z9k"),
                 z9k::ExampleBlackButExactlyLow());
    Screenshot(*form, prompter, out.filePath(QStringLiteral("exact-marker.png")));

    form->pendingUpdate().F_Update = true; // closes without the exit question
    form.reset();
}

} // namespace

int main(int argc, char** argv) {
    const auto usage = [] {
        std::fputs("usage: z9k-manual-pictures [--language en|de] MANUAL_DIR\n", stderr);
        return 2;
    };
    std::optional<z9k::gui::Language> only;
    int next = 1;
    if (argc == 4 && QByteArray(argv[1]) == "--language") {
        only = z9k::gui::LanguageFromCode(QString::fromLatin1(argv[2]));
        if (!only) {
            return usage();
        }
        next = 3;
    }
    if (argc != next + 1 || QByteArray(argv[next]).startsWith('-')) {
        return usage();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    z9k::gui::SetUpApplication(app);
    // Opening a file adds it to the recent files: those settings go to a throwaway
    // folder, never the user's.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fputs("z9k-manual-pictures: cannot make a temporary folder\n", stderr);
        return 1;
    }
    const QString settings = QDir(work.path()).filePath(QStringLiteral("settings"));
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings);
        QSettings::setPath(format, QSettings::SystemScope, settings);
    }

    // A window that waits for an answer no one gives would hold up the build.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fputs("z9k-manual-pictures: a window is still waiting after 120 s\n", stderr);
        std::_Exit(1);
    });
    watchdog.start(120'000);

    const QString outRoot = QString::fromLocal8Bit(argv[next]);
    try {
        const struct {
            z9k::gui::Language language;
            QLocale locale;
        } languages[] = {
            {z9k::gui::Language::English, QLocale(QLocale::English, QLocale::UnitedStates)},
            {z9k::gui::Language::German, QLocale(QLocale::German, QLocale::Germany)}};
        for (const auto& language : languages) {
            if (only && *only != language.language) {
                continue;
            }
            const QString folder = QDir(outRoot).filePath(
                z9k::gui::LanguageCode(language.language) + QStringLiteral("/pictures"));
            if (!QDir().mkpath(folder)) {
                Fail(QStringLiteral("cannot make the folder \"%1\"").arg(folder));
            }
            WritePictures(language.language, language.locale, QDir(folder), QDir(work.path()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-manual-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
