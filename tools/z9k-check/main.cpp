// z9k-check: runs the system check without a window and prints the verdict.
//
//   z9k-check                   checks the example networks built into the program
//   z9k-check [--json] FILE...  loads each project file as the "Load" command does (a
//                               reset model, then the reader) and checks it; "-" reads
//                               the names of the files from stdin, one a line
//
// Exit status: 0 every file loaded completely and is within limits; 1 a value out of
// limits, a network that does not settle or an incomplete load; 2 a file that could
// not be read or checked, or a command line the checker cannot take (the message goes to
// stderr).
#include "ToolArguments.h"
#include "ToolCommandLine.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

enum Status { WithinLimits = 0, OutOfLimits = 1, Failed = 2 };

constexpr const char* kDescription =
    "Loads each Z9K project file (.z9k) and runs the system check on it: the current\n"
    "the CCU output delivers, I(max), and the input voltage of every loudspeaker.\n"
    "Without FILE it checks the example networks built into the program.";

constexpr const char* kExitStatus =
    "Exit status: 0 every file loaded completely and within limits; 1 a value out of\n"
    "limits, a network that does not settle or an incomplete load; 2 a file that could\n"
    "not be read or checked, or a command line the checker cannot take.";

// Remembers why a load stopped early; the window shows nothing for it, we do.
class StopRecorder : public z9k::ProjectFileView {
public:
    void LoadStopped(std::string_view reason) override { m_reason = reason; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

// What one file or example came to.
struct Outcome {
    std::string title;
    std::string error; // the file could not be read or checked
    bool complete = true;
    std::string stopReason;
    z9k::CheckResult result;
    z9k::Z9KModel model;
};

Outcome CheckModel(std::string title, z9k::Z9KModel model) {
    Outcome out{std::move(title), {}, true, {}, {}, std::move(model)};
    try {
        out.result = z9k::RunSystemCheck(out.model);
    } catch (const std::exception& e) {
        out.error = "Cannot check " + out.title + ": " + e.what();
    }
    return out;
}

Outcome CheckFile(const std::string& file) {
    Outcome out;
    out.title = file;
    StopRecorder stops;
    try {
        out.complete = z9k::LoadProjectFile(out.model, z9k::PathFromUtf8(file), &stops);
        out.stopReason = stops.reason();
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    try {
        out.result = z9k::RunSystemCheck(out.model);
    } catch (const std::exception& e) {
        out.error = "Cannot check the project file \"" + file + "\": " + e.what();
    }
    return out;
}

Status StatusOf(const Outcome& o) {
    if (!o.error.empty()) {
        return Failed;
    }
    if (!o.complete || !o.result.settled || !o.result.imaxOk) {
        return OutOfLimits;
    }
    for (const auto& s : o.result.slots) {
        if (s.shown && !s.ok) {
            return OutOfLimits;
        }
    }
    return WithinLimits;
}

// Names and file names come from outside; control characters would reach the terminal.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return out;
}

void PrintText(const Outcome& o) {
    std::printf("%s\n", Printable(o.title).c_str());
    if (!o.complete) {
        std::printf("  WARNING: the load is incomplete (%s); the values below are those of "
                    "the entries read.\n",
                    Printable(o.stopReason).c_str());
    }
    const z9k::CheckResult& r = o.result;
    if (!r.settled) {
        std::printf("  WARNING: %s (largest change in the last pass %.3f V)\n",
                    std::string(z9k::kUnstableWarning).c_str(), r.measure);
        return;
    }
    const std::string imaxVerdict = r.imaxOk
                                        ? "within limit (at most " + z9k::MaxCurrentText() + ")"
                                        : "OUT OF LIMIT (above " + z9k::MaxCurrentText() + ")";
    std::printf("  %-28s %s\n", z9k::ImaxText(r.imax, ".").c_str(), imaxVerdict.c_str());
    for (int k = 0; k < z9k::kSlotCount; ++k) {
        const auto& s = r.slots[std::size_t(k)];
        if (!s.shown) {
            continue;
        }
        const std::string verdict = s.ok ? "within limit (at least " + z9k::MinVoltageText() + ")"
                                         : "OUT OF LIMIT (below " + z9k::MinVoltageText() + ")";
        std::printf("  slot %d %-20s %-22s %s\n", k, Printable(o.model.slot(k).ls_name).c_str(),
                    z9k::UinText(s.voltage, ".").c_str(), verdict.c_str());
    }
}

// One line of JSON. Keys keep their order; numbers are the shortest text that reads back
// as the same double (null for not-a-number and the infinities); bytes of a file or
// speaker name that are not UTF-8 become U+FFFD.
void PrintJson(const Outcome& o) {
    using Json = nlohmann::ordered_json;
    Json line = {{"file", o.title}};
    if (!o.error.empty()) {
        for (const char* key : {"complete", "settled", "measure", "imax", "imax_ok", "slots"}) {
            line[key] = nullptr;
        }
        line["error"] = o.error;
    } else {
        const z9k::CheckResult& r = o.result;
        line["complete"] = o.complete;
        line["settled"] = r.settled;
        line["measure"] = r.measure;
        line["imax"] = r.imax;
        line["imax_ok"] = r.imaxOk;
        Json slots = Json::array();
        for (int k = 0; k < z9k::kSlotCount; ++k) {
            const z9k::TKR_XX& slot = o.model.LautsprecherListe[std::size_t(k)];
            const z9k::SlotResult& s = r.slots[std::size_t(k)];
            slots.push_back({{"index", k},
                             {"typ", slot.typ},
                             {"name", slot.ls_name},
                             {"voltage", slot.Spannung},
                             {"current", slot.Strom},
                             {"power", slot.Leistung},
                             {"ok", s.shown ? Json(s.ok) : Json(nullptr)}});
        }
        line["slots"] = std::move(slots);
        line["error"] = nullptr;
    }
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), stdout);
}

Status Report(const Outcome& o, bool json) {
    if (!o.error.empty()) {
        std::fprintf(stderr, "z9k-check: %s\n", o.error.c_str());
    }
    if (json) {
        PrintJson(o);
    } else if (o.error.empty()) {
        PrintText(o);
    }
    return StatusOf(o);
}

} // namespace

int main(int argc, char** argv) {
    z9k::ToolArguments arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv();
    CLI::App app(kDescription, "z9k-check");
    z9k::tools::SetUpCommandLine(app, "z9k-check [--json] [FILE...]");
    app.footer(kExitStatus);
    bool json = false;
    std::vector<std::string> files;
    app.add_flag("--json", json, "One JSON object per file on its own line");
    app.add_option("FILE", files,
                   "Project files to check; \"-\" reads their names from stdin, one a line");
    if (const auto status = z9k::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }

    int worst = WithinLimits;
    if (files.empty()) {
        std::vector<std::pair<std::string, z9k::Z9KModel>> examples;
        examples.emplace_back("Example: the network at start", z9k::Z9KModel{});
        examples.emplace_back("Example: branch network (slot 0 behind 100 m, slot 2 behind 300 m)",
                              z9k::ExampleBranchNetwork());
        examples.emplace_back("Example: dense network (all six rows routed to the trunk)",
                              z9k::ExampleDenseNetwork());
        for (auto& [title, model] : examples) {
            worst = std::max(worst, int(Report(CheckModel(title, std::move(model)), json)));
        }
        return worst;
    }
    const auto check = [&](const std::string& file) {
        worst = std::max(worst, int(Report(CheckFile(file), json)));
    };
    for (const std::string& file : files) {
        if (file != "-") {
            check(file);
            continue;
        }
        // Each name as it arrives, so that a long list from a pipe is checked as it comes.
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty()) {
                check(line);
            }
        }
    }
    return worst;
}
