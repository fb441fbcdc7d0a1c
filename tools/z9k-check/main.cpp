// z9k-check: runs the system check without a window and prints the verdict.
//
//   z9k-check                   checks the example networks built into the program
//   z9k-check [--json] FILE...  loads each project file as the "Load" command does (a
//                               reset model, then the reader) and checks it
//
// Exit status: 0 every file loaded completely and is within limits; 1 a value out of
// limits, a network that does not settle or an incomplete load; 2 a file that could
// not be read or checked (the message goes to stderr).
#include "JsonText.h"
#include "ToolArguments.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

enum Status { WithinLimits = 0, OutOfLimits = 1, Failed = 2 };

constexpr const char* kUsage =
    "Usage: z9k-check [--json] [FILE...]\n"
    "\n"
    "Loads each Z9K project file (.z9k) and runs the system check on it: the current\n"
    "the CCU output delivers, I(max), and the input voltage of every loudspeaker.\n"
    "Without FILE it checks the example networks built into the program.\n"
    "\n"
    "  --json   one JSON object per file on its own line\n"
    "  --help   this text\n"
    "\n"
    "Exit status: 0 every file loaded completely and within limits; 1 a value out of\n"
    "limits, a network that does not settle or an incomplete load; 2 a file that could\n"
    "not be read or checked.\n";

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
    std::printf("  %-28s %s\n", z9k::ImaxText(r.imax, ".").c_str(),
                r.imaxOk ? "within limit (at most 4.0 A)" : "OUT OF LIMIT (above 4.0 A)");
    for (int k = 0; k < z9k::kSlotCount; ++k) {
        const auto& s = r.slots[std::size_t(k)];
        if (!s.shown) {
            continue;
        }
        std::printf("  slot %d %-20s %-22s %s\n", k,
                    Printable(o.model.LautsprecherListe[std::size_t(k)].ls_name).c_str(),
                    z9k::UinText(s.voltage, ".").c_str(),
                    s.ok ? "within limit (at least 32.0 V)" : "OUT OF LIMIT (below 32.0 V)");
    }
}

std::string JsonBool(bool value) {
    return value ? "true" : "false";
}

void PrintJson(const Outcome& o) {
    std::string line = "{\"file\":" + z9k::JsonString(o.title);
    if (!o.error.empty()) {
        line += ",\"complete\":null,\"settled\":null,\"measure\":null,\"imax\":null,"
                "\"imax_ok\":null,\"slots\":null,\"error\":" +
                z9k::JsonString(o.error) + "}\n";
        std::fputs(line.c_str(), stdout);
        return;
    }
    const z9k::CheckResult& r = o.result;
    line += ",\"complete\":" + JsonBool(o.complete);
    line += ",\"settled\":" + JsonBool(r.settled);
    line += ",\"measure\":" + z9k::JsonNumber(r.measure);
    line += ",\"imax\":" + z9k::JsonNumber(r.imax);
    line += ",\"imax_ok\":" + JsonBool(r.imaxOk);
    line += ",\"slots\":[";
    for (int k = 0; k < z9k::kSlotCount; ++k) {
        const z9k::TKR_XX& slot = o.model.LautsprecherListe[std::size_t(k)];
        const z9k::SlotResult& s = r.slots[std::size_t(k)];
        line += k == 0 ? "{" : ",{";
        line += "\"index\":" + std::to_string(k);
        line += ",\"typ\":" + std::to_string(slot.typ);
        line += ",\"name\":" + z9k::JsonString(slot.ls_name);
        line += ",\"voltage\":" + z9k::JsonNumber(slot.Spannung);
        line += ",\"current\":" + z9k::JsonNumber(slot.Strom);
        line += ",\"power\":" + z9k::JsonNumber(slot.Leistung);
        line += ",\"ok\":" + (s.shown ? JsonBool(s.ok) : std::string("null"));
        line += "}";
    }
    line += "],\"error\":null}\n";
    std::fputs(line.c_str(), stdout);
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
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            return WithinLimits;
        } else if (!optionsEnded && arg == "--json") {
            json = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "z9k-check: unknown option \"%s\"\n\n%s", Printable(arg).c_str(),
                         kUsage);
            return Failed;
        } else {
            files.emplace_back(arg);
        }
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
    for (const std::string& file : files) {
        worst = std::max(worst, int(Report(CheckFile(file), json)));
    }
    return worst;
}
