// z9k-report: writes the printable report of a project file as a PDF, without a window.
//
//   z9k-report FILE.z9k -o OUT.pdf [--language en|de]
//
// The file is loaded as the "Load" command does, the check runs on it, and the report
// shows the network, the results and the tables, in English or German (the tool's own
// messages stay English). Exit status: 0 the report is written;
// 2 the project file cannot be read, the report cannot be written, or a command line the
// tool cannot take (the message goes to stderr).
#include "StopRecorder.h"
#include "ToolCommandLine.h"
#include "files/ProjectFile.h"
#include "language/Language.h"
#include "report/Report.h"

#include <QDate>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr const char* kDescription =
    "Loads a Z9K project file (.z9k) as \"Load\" does, runs the Z9K System Check on it and\n"
    "writes the report as a PDF file (A4): the network, the results of the eight passes\n"
    "and of the exact operating point, the headroom and the tables of every figure.";

constexpr const char* kExitStatus =
    "Exit status: 0 the report is written; 2 the project file cannot be read, the report\n"
    "cannot be written, or a command line the tool cannot take.";

} // namespace

int main(int argc, char** argv) {
    CLI::App app(kDescription, "z9k-report");
    z9k::tools::SetUpCommandLine(app, "z9k-report FILE.z9k -o OUT.pdf [--language en|de]");
    app.footer(kExitStatus);
    std::string file;
    std::string output;
    std::string language = "en";
    app.add_option("FILE", file, "The project file to report on")->required();
    app.add_option("-o,--output", output, "The PDF file to write")->required();
    app.add_option("--language", language,
                   "The language of the report: en (English, the default) or de (German)")
        ->check(CLI::IsMember({"en", "de"}));
    if (const auto status = z9k::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }

    z9k::Z9KModel model;
    z9k::tools::StopRecorder stops;
    try {
        if (!z9k::LoadProjectFile(model, z9k::PathFromUtf8(file), &stops)) {
            std::fprintf(stderr,
                         "z9k-report: warning: the project file \"%s\" is not complete (%s); "
                         "the report shows what was read\n",
                         file.c_str(), stops.reason().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-report: %s\n", e.what());
        return z9k::tools::kUsageError;
    }
    model.ProjektDatei = file;

    // No window: the report paints with QtGui alone, on the offscreen platform unless the
    // caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const auto chosen = z9k::gui::LanguageFromCode(QString::fromStdString(language));
    if (!chosen || !z9k::gui::UseLanguage(*chosen)) {
        std::fprintf(stderr, "z9k-report: --language %s: the translation cannot be loaded\n",
                     language.c_str());
        return z9k::tools::kUsageError;
    }
    try {
        const QString path = QString::fromStdString(file);
        z9k::report::WriteReportPdf(QString::fromStdString(output),
                                    z9k::report::CheckedReport(model, path, QDate::currentDate()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-report: %s\n", e.what());
        return z9k::tools::kUsageError;
    }
    return 0;
}
