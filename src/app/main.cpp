// Z9K System Check
#include "app/Application.h"
#include "gui/Settings.h"

#include <cstdio>

namespace {

// Prints what the command line asked for; the status to end with.
int Answer(const z9k::gui::ProgramArguments& arguments) {
    std::fputs(arguments.out.toLocal8Bit().constData(), stdout);
    std::fputs(arguments.err.toLocal8Bit().constData(), stderr);
    return arguments.status;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version answer before the application starts, so that they work without
    // a display too. Anything else waits until Qt has taken out its own options.
    QStringList raw;
    for (int i = 0; i < argc; ++i) {
        raw.append(QString::fromLocal8Bit(argv[i]));
    }
    if (const auto early = z9k::gui::ParseProgramArguments(raw); early.exit && early.status == 0) {
        return Answer(early);
    }

    z9k::gui::Z9KApplication app(argc, argv);
    const auto arguments = z9k::gui::ParseProgramArguments(QApplication::arguments());
    if (arguments.exit) {
        return Answer(arguments);
    }
    // The language the user chose last time, before any window exists; the command line's
    // answers above stay English, as the command-line tools do.
    z9k::gui::UseLanguage(z9k::gui::StoredLanguage());
    z9k::gui::DialogPrompter prompter;
    app.setPrompter(&prompter);
    z9k::gui::TForm1::Options options;
    options.startFile = arguments.file;
    auto form1 = z9k::gui::CreateWindows(prompter, std::move(options));
    form1->showAtStart();
    return app.exec();
}
