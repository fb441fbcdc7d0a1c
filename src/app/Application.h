// Z9K System Check - program start: the application object and the five windows.
#pragma once

#include "app/F_Main.h"
#include "update/UpdateConfig.h"

#include <QApplication>

#include <memory>

namespace z9k::gui {

// What the program sets on its application object: the name, the fonts the layout was
// measured for, the default font. Tests call it on theirs.
void SetUpApplication(QApplication& app);

// The application object. Our handlers catch their own exceptions (Guarded); this is
// the last line that keeps one from crossing Qt's event loop.
class Z9KApplication : public QApplication {
public:
    Z9KApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }

private:
    Prompter* m_prompter = nullptr;
};

// The windows, created once in this order and reused for the whole run: the main
// window, the cable data dialog, the speaker model dialog, the about window and the
// update dialog. The dialogs belong to the main window. The update dialog works with
// `updateConfig` (tests pass their own server addresses and keys).
std::unique_ptr<TForm1> CreateWindows(Prompter& prompter, TForm1::Options options,
                                      UpdateConfig updateConfig = BuiltInUpdateConfig());

// What the command line asks of the program: run (opening `file` when it names one), or
// print `out` (the help, the version) or `err` (a command line the program cannot take)
// and end with `status`.
struct ProgramArguments {
    bool exit = false;
    int status = 0;
    QString out;
    QString err;
    QString file;
};

// Exit status for a command line the program cannot take, as the command-line tools have it.
inline constexpr int kUsageError = 2;

// Reads the command line (the program's name first, Qt's own options already taken out):
// --help, --version, "--" ending the options and one optional project file.
ProgramArguments ParseProgramArguments(const QStringList& arguments);

} // namespace z9k::gui
