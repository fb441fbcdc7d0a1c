// The command line of every tool: --help and --version print and exit with 0; an unknown
// option, a missing or unexpected value, or a stray argument prints one message naming it
// and exits with 2 (kUsageError); "--" ends the options.
#pragma once

#include "base/ProgramInfo.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace z9k::tools {

inline constexpr int kUsageError = 2;

// The help: the usage line first, then the description, the arguments and the options.
class ToolHelpFormatter : public CLI::Formatter {
public:
    explicit ToolHelpFormatter(std::string usage) : m_usage(std::move(usage)) {}
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return "Usage: " + m_usage + "\n\n" + app->get_description() + "\n";
    }

private:
    std::string m_usage;
};

// Gives the tool's application object (name and description set) its usage line
// ("z9k-check [--json] [FILE...]"), "-h, --help" and "--version" (the project's version).
inline void SetUpCommandLine(CLI::App& app, std::string usage) {
    app.formatter(std::make_shared<ToolHelpFormatter>(std::move(usage)));
    app.set_version_flag("--version", app.get_name() + " " + std::string(z9k::kProgramVersion),
                         "Print the version and exit");
}

// Parses argv. Nothing when the tool goes on; otherwise the exit status, with the help or
// the version on stdout, or the message on stderr.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        const std::string name = app.get_name();
        std::fprintf(stderr, "%s: %s\nRun \"%s --help\" for the options.\n", name.c_str(), e.what(),
                     name.c_str());
        return kUsageError;
    }
}

} // namespace z9k::tools
