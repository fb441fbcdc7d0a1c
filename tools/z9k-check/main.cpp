// z9k-check: runs the system check without a window and prints the verdict.
//
//   z9k-check                   checks the example networks built into the program
//   z9k-check [--json] FILE...  loads each project file as the "Load" command does (a
//                               reset model, then the reader) and checks it; "-" reads
//                               the names of the files from stdin, one a line
//   --exact                     judges by the exact operating point instead of the
//                               eighth pass, and says how far the load may grow
//   --size [--reserve PERCENT] [--family iec-class2|iec-class5|awg|FILE] [--write OUT]
//          [--time-limit SECONDS]
//                               sizes every cable on a loudspeaker's path with the
//                               least copper that keeps every limit with the reserve;
//                               stopped by the time limit, the best plan found so far
//   --supply V --temperature C  works the exact operating point out under worst-case
//                               conditions (each replaces the one a file stores)
//   --json --profile            adds the voltage along every loudspeaker's path and the
//                               load curve, under the same conditions
//
// Exit status: 0 every file loaded completely and is within limits (with --size: its
// sizing keeps them); 1 a value out of
// limits, a network that does not settle (with --exact: that has no operating point) or
// an incomplete load; 2 a file that could not be read or checked, or a command line the
// checker cannot take (the message goes to stderr).
#include "StopRecorder.h"
#include "ToolArguments.h"
#include "ToolCommandLine.h"
#include "files/CableTypesFile.h"
#include "files/ProjectFile.h"
#include "model/CableCatalog.h"
#include "model/CheckDetails.h"
#include "model/CheckOutcome.h"
#include "model/Conditions.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"
#include "model/VoltageProfile.h"
#include "plan/CableSizing.h"
#include "plan/SizingPreview.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

enum Status { WithinLimits = 0, OutOfLimits = 1, Failed = 2 };

constexpr const char* kDescription =
    "Loads each Z9K project file (.z9k) and runs the system check on it: the current\n"
    "the CCU output delivers, I(max), and the input voltage of every loudspeaker.\n"
    "Without FILE it checks the example networks built into the program. With --exact it\n"
    "judges by the exact operating point of the check's equations (the eighth pass only\n"
    "comes close to it) and says how far the load may grow. --supply and --temperature\n"
    "work the exact operating point out under worst-case conditions; a file's own\n"
    "conditions are used for what they do not give. The eight passes never use them.";

constexpr const char* kExitStatus =
    "Exit status: 0 every file loaded completely and within limits (with --size: its\n"
    "sizing keeps them); 1 a value out of limits, a network that does not settle (with\n"
    "--exact: that has no operating point), no cable of the family that keeps the limits\n"
    "or an incomplete load; 2 a file that could not be read or checked, or a command line\n"
    "the checker cannot take.";

// What one file or example came to.
struct Outcome {
    std::string title;
    std::string error; // the file could not be read or checked
    bool complete = true;
    std::string stopReason;
    // The eight passes, and the exact point with its headroom under the conditions below.
    z9k::CheckOutcome checked;
    z9k::Z9KModel model;
    // The worst-case conditions the exact point was worked out under, when shown: given
    // on the command line or stored in the file.
    std::optional<z9k::Conditions> conditions;
    // With --size: the cables the sizing suggests (a sizing that failed is an error).
    std::optional<z9k::SizingResult> sizing;
    // With --profile: the voltage profile and the load curve under the same conditions.
    std::optional<z9k::VoltageProfile> profile;
    std::optional<z9k::LoadCurve> loadCurve;
};

// The conditions of the command line: each one given replaces the file's.
struct ConditionOptions {
    std::optional<double> supply;
    std::optional<double> temperature;
    bool given() const { return supply || temperature; }
};

ConditionOptions g_options;

// --size: the family and the reserve, taken from the command line.
struct SizingChoice {
    z9k::CableFamily family;
    double reserve = z9k::kDefaultSizingReserve;
    std::optional<double> timeLimit; // s; none: the search runs until it is proven
};
std::optional<SizingChoice> g_sizing;

bool g_profile = false; // --profile

// The cables of the family with the least copper that keep every limit with the reserve,
// under the same conditions as the exact figures.
void RunSizing(Outcome& out, const z9k::Conditions& conditions) {
    if (!g_sizing) {
        return;
    }
    const z9k::CableCatalog catalog = g_sizing->family.id == z9k::kUserFamilyId
                                          ? z9k::CableCatalog(g_sizing->family.types)
                                          : z9k::CableCatalog();
    const z9k::SizingRequest request =
        z9k::MakeSizingRequest(out.model, g_sizing->family, g_sizing->reserve, {}, conditions);
    z9k::SizingOptions options = z9k::SizingOptionsFor(request, catalog);
    if (g_sizing->timeLimit) {
        options.timeLimit = std::chrono::duration<double>(*g_sizing->timeLimit);
    }
    out.sizing = z9k::SizeCables(request.from, request.family, options);
}

// The eight passes and the exact operating point with its headroom; `what` names the
// network in an error ("Cannot check the project file "a.z9k": ...").
void RunChecks(Outcome& out, const std::string& what) {
    z9k::Conditions conditions = out.model.WorstCase;
    if (g_options.supply) {
        conditions.supplyVoltage = *g_options.supply;
    }
    if (g_options.temperature) {
        conditions.temperature = *g_options.temperature;
    }
    if (g_options.given() || !z9k::IsDefault(conditions)) {
        out.conditions = conditions;
    }
    try {
        out.checked = z9k::RunCheck(out.model, conditions);
        RunSizing(out, conditions);
        if (g_profile) {
            out.profile = z9k::DescribeVoltageProfile(out.model, conditions, out.checked.exact,
                                                      &out.checked.check);
            out.loadCurve = z9k::DescribeLoadCurve(out.model, conditions);
        }
    } catch (const std::exception& e) {
        out.error = "Cannot check " + what + ": " + e.what();
    }
}

Outcome CheckModel(std::string title, z9k::Z9KModel model) {
    Outcome out{std::move(title), {}, true, {}, {}, std::move(model), {}, {}, {}, {}};
    RunChecks(out, out.title);
    return out;
}

Outcome CheckFile(const std::string& file) {
    Outcome out;
    out.title = file;
    z9k::tools::StopRecorder stops;
    try {
        out.complete = z9k::LoadProjectFile(out.model, z9k::PathFromUtf8(file), &stops);
        out.stopReason = stops.reason();
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    RunChecks(out, "the project file \"" + file + "\"");
    return out;
}

Status StatusOf(const Outcome& o, bool exact) {
    if (!o.error.empty()) {
        return Failed;
    }
    // With --size the status says whether the sized network keeps the limits.
    if (o.sizing) {
        return o.complete && o.sizing->feasible ? WithinLimits : OutOfLimits;
    }
    if (exact) {
        return o.complete && z9k::ExactWithinLimits(o.checked.exact) ? WithinLimits : OutOfLimits;
    }
    if (!o.complete || !o.checked.check.settled || !o.checked.check.imaxOk) {
        return OutOfLimits;
    }
    for (const auto& s : o.checked.check.slots) {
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

// A verdict as the checker prints it: a broken limit stands out in capitals, "OUT OF
// LIMIT", followed by the limit in words ("within limit (at most 4.0 A)").
std::string VerdictWords(bool ok, const std::string& limitWords) {
    std::string verdict(
        z9k::VerdictText(ok ? z9k::Verdict::WithinLimit : z9k::Verdict::OutOfLimit));
    if (!ok) {
        std::transform(verdict.begin(), verdict.end(), verdict.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
    }
    return verdict + " (" + limitWords + ")";
}

std::string UnsettledText(double measure) {
    return std::string(z9k::kUnstableWarning) + " (largest change in the last pass " +
           z9k::VoltsText(measure, z9k::kExactDecimals) + ")";
}

// The verdict by the exact operating point, each exact figure beside the one of the
// eighth pass.
void PrintExactText(const Outcome& o) {
    const z9k::CheckResult& r = o.checked.check;
    const z9k::ExactResult& x = o.checked.exact;
    if (!r.settled) {
        std::printf("  eight passes: %s\n", UnsettledText(r.measure).c_str());
    }
    if (!x.solvable) {
        std::printf("  NO OPERATING POINT: the load is more than the line can carry\n");
    } else {
        const std::string eightImax = r.settled ? z9k::ImaxText(r.imax, ".") : "I(max) unsettled";
        const std::string exactImax = z9k::AmpsText(x.imax, z9k::kExactDecimals);
        std::printf("  %-28s exact %-11s %s\n", eightImax.c_str(), exactImax.c_str(),
                    VerdictWords(x.imaxOk, z9k::CurrentLimitWords(x.imaxOk)).c_str());
        for (int k = 0; k < z9k::kSlotCount; ++k) {
            const z9k::ExactSlot& s = x.slots[std::size_t(k)];
            if (!s.shown) {
                continue;
            }
            const std::string eight = r.settled ? z9k::UinText(r.slots[std::size_t(k)].voltage, ".")
                                                : "U(in,min) unsettled";
            const std::string exact = s.connected
                                          ? z9k::VoltsText(s.voltage, z9k::kExactDecimals)
                                          : std::string(z9k::VerdictText(z9k::Verdict::NoPath));
            std::printf("  slot %d %-20s %-22s exact %-11s %s\n", k + 1,
                        Printable(o.model.LautsprecherListe[std::size_t(k)].ls_name).c_str(),
                        eight.c_str(), exact.c_str(),
                        VerdictWords(s.ok, z9k::VoltageLimitWords(s.ok)).c_str());
        }
    }
    std::printf("  %s\n", z9k::HeadroomText(x.headroom).c_str());
}

std::string SizingLimitText(const z9k::SizingResult& r) {
    switch (r.limit) {
    case z9k::SizingLimit::MaxCurrent:
        return "I(max) stays above " + z9k::MaxCurrentText();
    case z9k::SizingLimit::SlotVoltage:
        return "U(in,min) of slot " + std::to_string(r.slot + 1) + " stays below " +
               z9k::MinVoltageText();
    case z9k::SizingLimit::Collapse:
        return "the line collapses before the reserve is reached";
    case z9k::SizingLimit::NoPath:
        return "slot " + std::to_string(r.slot + 1) + " has no path to the CCU";
    case z9k::SizingLimit::None:
        break;
    }
    return {};
}

// Whether the search finished, in one line.
std::string SizingProofText(const z9k::SizingResult& r) {
    if (r.proven) {
        return r.feasible ? "proven: no plan of the family has less copper"
                          : "proven: no plan of the family keeps the limits";
    }
    const std::string why = r.timedOut ? "the time limit" : "a cancel";
    return r.feasible ? "not proven to be the least copper: stopped by " + why
                      : "not proven: stopped by " + why + " before any plan kept the limits";
}

void PrintSizingText(const z9k::SizingResult& r) {
    std::printf("  sizing with %s, reserve %s %%: %s\n", r.family.c_str(),
                z9k::FormatFixed(r.reserve * 100.0, 1, ".").c_str(),
                r.feasible  ? "every limit kept"
                : !r.proven ? "stopped before any plan kept the limits"
                            : ("no cable of the family keeps the limits: " + SizingLimitText(r) +
                               "; the largest cables reach a reserve of " +
                               z9k::FormatFixed(r.reachableReserve * 100.0, 1, ".") + " %")
                                  .c_str());
    std::printf("  %-4s %-7s %-10s %-32s %s\n", "row", "column", "length", "cable now",
                "suggested");
    for (const z9k::SizedRun& run : r.runs) {
        std::printf("  %-4d %-7d %-10s %-32s %s%s\n", z9k::CellRow(run.cell) + 1,
                    z9k::CellColumn(run.cell) + 1,
                    (z9k::FormatFixed(run.length, 2, ".") + " m").c_str(), run.from.c_str(),
                    run.to.name.c_str(), run.changed ? "" : " (kept)");
    }
    std::printf("  copper %s kg before, %s kg after\n",
                z9k::FormatFixed(r.copperBeforeKg, 3, ".").c_str(),
                r.feasible ? z9k::FormatFixed(r.copperAfterKg, 3, ".").c_str() : "-");
    std::printf("  %s\n", SizingProofText(r).c_str());
}

void PrintCheckText(const Outcome& o, bool exact) {
    std::printf("%s\n", Printable(o.title).c_str());
    if (!o.complete) {
        std::printf("  WARNING: the load is incomplete (%s); the values below are those of "
                    "the entries read.\n",
                    Printable(o.stopReason).c_str());
    }
    if (o.conditions) {
        std::printf("  worst-case conditions of the exact figures: %s\n",
                    z9k::ConditionsText(*o.conditions).c_str());
    }
    if (exact) {
        PrintExactText(o);
        return;
    }
    const z9k::CheckResult& r = o.checked.check;
    if (!r.settled) {
        std::printf("  WARNING: %s\n", UnsettledText(r.measure).c_str());
        return;
    }
    std::printf("  %-28s %s\n", z9k::ImaxText(r.imax, ".").c_str(),
                VerdictWords(r.imaxOk, z9k::CurrentLimitWords(r.imaxOk)).c_str());
    for (int k = 0; k < z9k::kSlotCount; ++k) {
        const auto& s = r.slots[std::size_t(k)];
        if (!s.shown) {
            continue;
        }
        std::printf("  slot %d %-20s %-22s %s\n", k + 1, Printable(o.model.slot(k).ls_name).c_str(),
                    z9k::UinText(s.voltage, ".").c_str(),
                    VerdictWords(s.ok, z9k::VoltageLimitWords(s.ok)).c_str());
    }
}

void PrintText(const Outcome& o, bool exact) {
    PrintCheckText(o, exact);
    if (o.sizing) {
        PrintSizingText(*o.sizing);
    }
}

// One line of JSON. Keys keep their order; numbers are the shortest text that reads back
// as the same double (null for not-a-number and the infinities); bytes of a file or
// speaker name that are not UTF-8 become U+FFFD.
using Json = nlohmann::ordered_json;

// The exact operating point: null where there is no value (no operating point, a broken
// path, a slot without a speaker for "ok"); the factors null when the network draws no
// power or no finite factor exists.
Json ExactJson(const Outcome& o) {
    const z9k::ExactResult& x = o.checked.exact;
    const auto number = [&x](double value) { return x.solvable ? Json(value) : Json(nullptr); };
    const auto factor = [](const std::optional<double>& f) {
        return f && std::isfinite(*f) ? Json(*f) : Json(nullptr);
    };
    Json exact = {{"solvable", x.solvable},
                  {"imax", number(x.imax)},
                  {"imax_ok", x.solvable ? Json(x.imaxOk) : Json(nullptr)}};
    Json slots = Json::array();
    for (int k = 0; k < z9k::kSlotCount; ++k) {
        const z9k::ExactSlot& s = x.slots[std::size_t(k)];
        slots.push_back({{"index", k},
                         {"voltage", s.connected ? number(s.voltage) : Json(nullptr)},
                         {"current", number(s.current)},
                         {"ok", x.solvable && s.shown ? Json(s.ok) : Json(nullptr)}});
    }
    exact["slots"] = std::move(slots);
    Json cells = Json::array();
    for (int i = 0; i < z9k::kCellCount; ++i) {
        const z9k::ExactCell& c = x.cells[std::size_t(i)];
        cells.push_back({{"index", i}, {"current", number(c.current)}, {"drop", number(c.drop)}});
    }
    exact["cells"] = std::move(cells);
    exact["collapse_factor"] = factor(x.headroom.collapseFactor);
    exact["limit_factor"] = factor(x.headroom.limitFactor);
    exact["differs"] = o.checked.details.anyDiffers;
    return exact;
}

// The sizing: every sized run, changed or not; copper of two conductors at 8.96 g/cm^3.
Json SizingJson(const z9k::SizingResult& r) {
    Json runs = Json::array();
    for (const z9k::SizedRun& run : r.runs) {
        runs.push_back({{"index", run.cell},
                        {"length", run.length},
                        {"from", run.from},
                        {"to", run.to.name},
                        {"to_mm2", run.to.crossSection}});
    }
    Json sizing = {{"feasible", r.feasible},
                   {"family", r.family},
                   {"reserve", r.reserve},
                   {"limit_factor_after",
                    r.feasible && r.limitFactorAfter ? Json(*r.limitFactorAfter) : Json(nullptr)},
                   {"copper_before_kg", r.copperBeforeKg},
                   {"copper_after_kg", r.feasible ? Json(r.copperAfterKg) : Json(nullptr)},
                   {"runs", std::move(runs)}};
    if (!r.feasible && r.proven) {
        sizing["limit"] = SizingLimitText(r);
        sizing["reachable_reserve"] = r.reachableReserve;
    }
    sizing["proven"] = r.proven;
    sizing["exact_solves"] = r.evaluations;
    return sizing;
}

// The voltage profile and the load curve. A loudspeaker without a path to the CCU, or every
// loudspeaker of a network without an operating point, has "points": null; the factors as
// in "exact".
Json ProfileJson(const z9k::VoltageProfile& profile, const z9k::LoadCurve& curve) {
    Json paths = Json::array();
    for (const z9k::SpeakerProfile& speaker : profile.speakers) {
        Json points = nullptr;
        if (!speaker.points.empty()) {
            points = Json::array();
            for (const z9k::ProfilePoint& p : speaker.points) {
                points.push_back({{"distance_m", p.distanceM}, {"voltage", p.voltage}});
            }
        }
        paths.push_back({{"slot", speaker.slot}, {"points", std::move(points)}});
    }
    Json samples = Json::array();
    for (const z9k::LoadCurvePoint& p : curve.points) {
        samples.push_back({{"factor", p.factor},
                           {"min_voltage", p.minVoltage ? Json(*p.minVoltage) : Json(nullptr)},
                           {"imax", p.imax}});
    }
    const auto factor = [](const std::optional<double>& f) {
        return f && std::isfinite(*f) ? Json(*f) : Json(nullptr);
    };
    return {{"paths", std::move(paths)},
            {"load_curve", std::move(samples)},
            {"limit_factor", factor(curve.headroom.limitFactor)},
            {"collapse_factor", factor(curve.headroom.collapseFactor)}};
}

void PrintJson(const Outcome& o) {
    Json line = {{"file", o.title}};
    if (!o.error.empty()) {
        for (const char* key : {"complete", "settled", "measure", "imax", "imax_ok", "slots"}) {
            line[key] = nullptr;
        }
        line["error"] = o.error;
        if (g_options.given()) {
            line["conditions"] = nullptr;
        }
        line["exact"] = nullptr;
        if (g_sizing) {
            line["sizing"] = nullptr;
        }
        if (g_profile) {
            line["profile"] = nullptr;
        }
    } else {
        const z9k::CheckResult& r = o.checked.check;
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
        if (o.conditions) {
            line["conditions"] = {{"supply_voltage", o.conditions->supplyVoltage},
                                  {"temperature", o.conditions->temperature}};
        }
        line["exact"] = ExactJson(o);
        if (o.sizing) {
            line["sizing"] = SizingJson(*o.sizing);
        }
        if (o.profile && o.loadCurve) {
            line["profile"] = ProfileJson(*o.profile, *o.loadCurve);
        }
    }
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), stdout);
}

Status Report(const Outcome& o, bool json, bool exact) {
    if (!o.error.empty()) {
        std::fprintf(stderr, "z9k-check: %s\n", o.error.c_str());
    }
    if (json) {
        PrintJson(o);
    } else if (o.error.empty()) {
        PrintText(o, exact);
    }
    return StatusOf(o, exact);
}

// A condition of the command line: a number within its bounds. Otherwise the message
// names the option and the checker exits with 2.
std::optional<int> TakeCondition(const char* option, const std::optional<std::string>& text,
                                 std::optional<double>& value, bool supply) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> number = z9k::ParseDecimal(*text);
    std::string problem;
    if (!number) {
        problem = "\"" + Printable(*text) + "\" is not a number";
    } else {
        z9k::Conditions conditions;
        (supply ? conditions.supplyVoltage : conditions.temperature) = *number;
        if (const auto p = z9k::ConditionsProblem(conditions)) {
            problem = *p;
        }
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "z9k-check: %s: %s\nRun \"z9k-check --help\" for the options.\n",
                     option, problem.c_str());
        return z9k::tools::kUsageError;
    }
    value = number;
    return std::nullopt;
}

std::optional<int> TakeConditions(const std::optional<std::string>& supply,
                                  const std::optional<std::string>& temperature) {
    if (auto status = TakeCondition("--supply", supply, g_options.supply, true)) {
        return status;
    }
    return TakeCondition("--temperature", temperature, g_options.temperature, false);
}

constexpr double kLongestTimeLimit = 86400.0; // s: a day

// --size's options: the reserve in per cent and the family (a built-in id or the user's
// cable types file). Bad values exit 2 naming the option.
std::optional<int> TakeSizing(bool size, const std::optional<std::string>& reserve,
                              const std::optional<std::string>& family, bool write,
                              const std::optional<std::string>& timeLimit) {
    const auto refuse = [](const char* option, const std::string& problem) {
        std::fprintf(stderr, "z9k-check: %s: %s\nRun \"z9k-check --help\" for the options.\n",
                     option, problem.c_str());
        return std::optional<int>(z9k::tools::kUsageError);
    };
    if (!size) {
        for (const auto& [option, given] :
             {std::pair{"--reserve", reserve.has_value()},
              std::pair{"--family", family.has_value()}, std::pair{"--write", write},
              std::pair{"--time-limit", timeLimit.has_value()}}) {
            if (given) {
                return refuse(option, "goes with --size");
            }
        }
        return std::nullopt;
    }
    SizingChoice request;
    if (reserve) {
        const std::optional<double> percent = z9k::ParseDecimal(*reserve);
        if (!percent || !(*percent >= 0.0 && *percent <= 1000.0)) {
            return refuse("--reserve", "\"" + Printable(*reserve) +
                                           "\" is not a per cent figure from 0 to 1000");
        }
        request.reserve = *percent / 100.0;
    }
    if (timeLimit) {
        const std::optional<double> seconds = z9k::ParseDecimal(*timeLimit);
        if (!seconds || !(*seconds > 0.0 && *seconds <= kLongestTimeLimit)) {
            return refuse("--time-limit", "\"" + Printable(*timeLimit) +
                                              "\" is not a number of seconds above 0 and up "
                                              "to 86400");
        }
        request.timeLimit = *seconds;
    }
    const std::string id = family.value_or(std::string(z9k::kIecClass2FamilyId));
    const z9k::CableCatalog builtIn;
    if (const z9k::CableFamily* f = builtIn.Family(id)) {
        request.family = *f;
    } else {
        try {
            request.family = {std::string(z9k::kUserFamilyId), id,
                              z9k::ReadCableTypesFile(z9k::PathFromUtf8(id))};
        } catch (const std::exception& e) {
            return refuse("--family", std::string("neither iec-class2, iec-class5 nor awg, and "
                                                  "not a cable types file: ") +
                                          e.what());
        }
        if (request.family.types.empty()) {
            return refuse("--family",
                          "the cable types file \"" + Printable(id) + "\" holds no cable type");
        }
    }
    g_sizing = std::move(request);
    return std::nullopt;
}

// --write: the sized network as a project file. Only a sizing that keeps every limit is
// written; otherwise the message says why and the file is left alone.
Status WriteSized(const Outcome& o, const std::string& out) {
    if (!o.error.empty()) {
        return Failed;
    }
    if (!o.sizing || !o.sizing->feasible) {
        std::fprintf(stderr,
                     "z9k-check: --write: \"%s\" is not written: no cable of the "
                     "family keeps the limits\n",
                     Printable(out).c_str());
        return OutOfLimits;
    }
    try {
        z9k::SaveProjectFile(z9k::ApplySizing(o.model, *o.sizing), z9k::PathFromUtf8(out));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-check: --write: %s\n", e.what());
        return Failed;
    }
    return WithinLimits;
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
    bool exact = false;
    app.add_flag("--json", json, "One JSON object per file on its own line");
    app.add_flag("--exact", exact,
                 "Judge by the exact operating point: its figures beside those of the eighth "
                 "pass, how far the load may grow, and the exit status by its verdicts");
    app.add_option("FILE", files,
                   "Project files to check; \"-\" reads their names from stdin, one a line");
    std::optional<std::string> supplyText;
    std::optional<std::string> temperatureText;
    app.add_option("--supply", supplyText,
                   "The lowest CCU output voltage in V for the exact figures (24 to 60; "
                   "default 40, or what the file stores)")
        ->option_text("V");
    app.add_option("--temperature", temperatureText,
                   "The conductor temperature in \u00b0C for the exact figures (-40 to 120; "
                   "default 20, or what the file stores)")
        ->option_text("C");
    bool size = false;
    std::optional<std::string> reserveText;
    std::optional<std::string> familyText;
    std::optional<std::string> writeFile;
    std::optional<std::string> timeLimitText;
    app.add_flag("--size", size,
                 "Size every cable on a loudspeaker's path: the least copper of the family that "
                 "keeps every limit with the reserve, under the conditions of the exact figures");
    app.add_option("--reserve", reserveText,
                   "With --size: the load reserve in per cent the exact limit factor must keep "
                   "(default 20)")
        ->option_text("PERCENT");
    app.add_option("--family", familyText,
                   "With --size: the cables to choose from, iec-class2 (default), iec-class5, "
                   "awg, or a cable types file")
        ->option_text("FAMILY");
    app.add_flag("--profile", g_profile,
                 "With --json: add the voltage along every loudspeaker's path and the load "
                 "curve of the exact figures");
    app.add_option("--write", writeFile,
                   "With --size and one FILE: save the sized network as this project file")
        ->option_text("OUT.z9k");
    app.add_option("--time-limit", timeLimitText,
                   "With --size: stop the search after this many seconds and give the best plan "
                   "found so far, marked not proven (default: no limit)")
        ->option_text("SECONDS");
    if (const auto status = z9k::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    if (const auto status = TakeConditions(supplyText, temperatureText)) {
        return *status;
    }
    if (const auto status =
            TakeSizing(size, reserveText, familyText, writeFile.has_value(), timeLimitText)) {
        return *status;
    }
    if (g_profile && !json) {
        std::fprintf(stderr, "z9k-check: --profile: goes with --json\n"
                             "Run \"z9k-check --help\" for the options.\n");
        return z9k::tools::kUsageError;
    }
    if (writeFile && files.size() != 1) {
        std::fprintf(stderr, "z9k-check: --write: takes exactly one project file to size\n"
                             "Run \"z9k-check --help\" for the options.\n");
        return z9k::tools::kUsageError;
    }
    if (writeFile) {
        const Outcome o = CheckFile(files.front());
        const Status shown = Report(o, json, exact);
        return std::max(int(shown), int(WriteSized(o, *writeFile)));
    }

    int worst = WithinLimits;
    if (files.empty()) {
        std::vector<std::pair<std::string, z9k::Z9KModel>> examples;
        examples.emplace_back("Example: the network at start", z9k::Z9KModel{});
        examples.emplace_back("Example: branch network (slot 1 behind 100 m, slot 3 behind 300 m)",
                              z9k::ExampleBranchNetwork());
        examples.emplace_back("Example: dense network (all six rows routed to the trunk)",
                              z9k::ExampleDenseNetwork());
        for (auto& [title, model] : examples) {
            worst = std::max(worst, int(Report(CheckModel(title, std::move(model)), json, exact)));
        }
        return worst;
    }
    const auto check = [&](const std::string& file) {
        worst = std::max(worst, int(Report(CheckFile(file), json, exact)));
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
