/*
 * Sets up the Qt application object and starts the program. Z9KApplication applies the shared
 * setup and, once setPrompter has been called, runs every event dispatch inside Guarded.
 * ParseProgramArguments turns the command line into a ProgramArguments value that says whether to
 * run, print help or version, or refuse with kUsageError. CreateWindows builds the main window
 * first and then its four dialogs as its children, and hands them to it. It also links the update
 * dialog's start action back to the main window.
 */
#include "app/Application.h"
#include "base/ProgramInfo.h"

#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"
#include "dialogs/F_Info_Pro.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "updategui/Dlg_Update.h"

#include <QCommandLineParser>

namespace z9k::gui {

// Runs the same setup that tests call on their own application objects.
Z9KApplication::Z9KApplication(int& argc, char** argv) : QApplication(argc, argv) {
    SetUpApplication(*this);
}

void SetUpApplication(QApplication& app) {
    // The application name alone: a display name would make Qt append it to every
    // window's title ("Z9K System Check   [ hall.z9k ] — Z9K System Check" on X11), and
    // each window shows exactly its own caption.
    app.setApplicationName(kApplicationTitle);
    LoadProgramFonts();
    app.setFont(ArialPx(11));
}

// handled is set only inside the lambda, so it stays false if the guarded call does not finish.
// Without a prompter, events go straight to Qt.
bool Z9KApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (m_prompter) {
        Guarded(*m_prompter, nullptr, [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
    return QApplication::notify(receiver, event);
}

ProgramArguments ParseProgramArguments(const QStringList& arguments) {
    // A fixed name keeps messages and the usage line the same whatever path started the program.
    const QString name = QStringLiteral("z9k-system-check");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws a Z9K-Line network and checks it: the current the CCU output\n"
                       "delivers and the input voltage of every loudspeaker."));
    // Not addHelpOption(): its --help-all lists Qt's own options, which the program reads
    // before this parser sees the command line.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A project file (.z9k) to open after the start, as \"Load\" does."),
        QStringLiteral("[FILE]"));

    ProgramArguments result;
    // Returns exit with status 2 and a message like "z9k-system-check: <message>" followed by a
    // line pointing to --help.
    const auto refuse = [&](const QString& message) {
        result.exit = true;
        result.status = kUsageError;
        result.err = name + QStringLiteral(": ") + message + QStringLiteral("\nRun \"") + name +
                     QStringLiteral(" --help\" for the options.\n");
        return result;
    };
    if (!parser.parse(arguments)) {
        return refuse(parser.errorText());
    }
    // Help is tested before version, so a command line with both prints the help.
    if (parser.isSet(help)) {
        // The usage line names the program as it is known, not the path it was started by.
        QString text = parser.helpText();
        const QString usage = QStringLiteral("Usage: ");
        // For "Usage: /opt/bin/prog [options] [FILE]", the text between "Usage: " and " [options]"
        // becomes the name. The help stays unchanged if " [options]" is missing or comes straight
        // after the prefix.
        const qsizetype end = text.indexOf(QStringLiteral(" [options]"));
        if (text.startsWith(usage) && end > usage.size()) {
            text.replace(usage.size(), end - usage.size(), name);
        }
        result.exit = true;
        result.out = text;
        return result;
    }
    if (parser.isSet(version)) {
        result.exit = true;
        result.out = kApplicationTitle + QStringLiteral(" ") +
                     QString::fromLatin1(kProgramVersion) + QStringLiteral("\n");
        return result;
    }
    const QStringList files = parser.positionalArguments();
    // For two files a and b, the message reads: one project file at most, not 2: "a", "b".
    if (files.size() > 1) {
        return refuse(QStringLiteral("one project file at most, not %1: \"%2\"")
                          .arg(files.size())
                          .arg(files.join(QStringLiteral("\", \""))));
    }
    // With no file given, file stays empty and exit stays false, so the program runs without
    // opening anything.
    if (!files.isEmpty()) {
        result.file = files.front();
    }
    return result;
}

std::unique_ptr<TForm1> CreateWindows(Prompter& prompter, TForm1::Options options,
                                      UpdateConfig updateConfig) {
    // The main window comes first because every dialog takes it as its Qt parent and is deleted
    // with it. This also keeps the raw pointer captured below valid for as long as the update
    // dialog lives.
    auto form1 = std::make_unique<TForm1>(prompter, std::move(options));
    Dialogs dialogs;
    dialogs.form2 = new TForm2(prompter, form1.get());
    dialogs.form3 = new TForm3(prompter, form1.get());
    dialogs.aboutBox = new TAboutBox(prompter, form1.get());
    dialogs.update = new TDlg_Update_Fenster(prompter, std::move(updateConfig), form1.get());
    dialogs.update->setStartUpdate(
        [form = form1.get()](const QString& installer, std::shared_ptr<VerifiedFile> verified) {
            form->Start_Update(installer, std::move(verified));
        });
    // The main window receives the dialogs only after all four exist.
    form1->setDialogs(dialogs);
    return form1;
}

} // namespace z9k::gui
