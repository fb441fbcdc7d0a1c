// Z9K System Check - every figure of one check as plain data, for the details window and
// the printed report, and the texts both show: the headroom in words and the tables.
//
// Built from the model the check ran on (its computed powers and resistances), the
// eight passes' CheckResult and the ExactResult of the same network. Figures that the
// window would not show are absent: the eight passes' values when they do not settle,
// the exact values when there is no operating point, a voltage of a slot without a
// speaker or on a broken path.
#pragma once

#include "model/ExactCheck.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"
#include "model/TextTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

struct SlotDetail {
    int index = 0;      // slot 0..5
    std::string model;  // the speaker model's name (ls_name)
    bool shown = false; // a speaker is placed (typ > 0): voltages and verdicts are judged
    double gainDb = 0.0;
    double powerW = 0.0; // electrical input power the slot draws, W
    // U(in,min) of the eighth pass, V: absent when not shown or the passes do not settle
    // (a broken path reads 0 V, as its label does).
    std::optional<double> uinEight;
    // The exact U(in,min), V, and its margin to 32.0 V (negative below): absent when not
    // shown, without an operating point or on a broken path.
    std::optional<double> uinExact;
    std::optional<double> marginExact;
    std::optional<Verdict> verdictEight; // absent as uinEight
    std::optional<Verdict> verdictExact; // absent when not shown or without operating point
    // The two verdicts are not the same, or only one of them exists.
    bool differs = false;
};

// One cell of a routed path (a path that reaches the CCU), in the order of the cell
// indexes. Only straight lines have a length, cross section and resistance; every other
// kind is an ideal connector, which carries current but drops nothing.
struct CableRunDetail {
    int row = 0;
    int column = 0;
    std::int32_t kind = Leitung_Horizontal;
    std::optional<double> lengthM;
    std::optional<double> crossSectionMm2;
    std::optional<double> resistanceOhm; // loop resistance of both conductors
    std::optional<double> currentExact;  // A, absent without an operating point
    std::optional<double> dropExact;     // V, absent without an operating point
};

struct CheckDetails {
    std::int32_t contentType = Sinus; // SoundProfil
    double levelDb = 0.0;             // ProfilPegel
    double ccuVoltage = kCcuVoltage;
    bool settled = false;            // the eight passes settle
    double measure = 0.0;            // largest change of a slot voltage in the last pass, V
    bool solvable = false;           // an exact operating point exists
    std::optional<double> imaxEight; // A, absent when the passes do not settle
    std::optional<double> imaxExact; // A, absent without an operating point
    std::optional<Verdict> imaxVerdictEight;
    std::optional<Verdict> imaxVerdictExact;
    bool imaxDiffers = false;
    bool anyDiffers = false;               // imaxDiffers or any slot differs
    std::vector<SlotDetail> slots;         // slots with a speaker or drawing power
    std::vector<CableRunDetail> cableRuns; // every cell on a routed path
    Headroom headroom;                     // empty when the exact check left it empty
};

// Every figure of a check. `model` is the model as RunSystemCheck left it; `exact` comes
// from RunExactCheck on the same network (ExactOperatingPoint leaves the headroom empty);
// `paths` are the model's slot paths (WalkSlotPaths), walked here where not given.
CheckDetails DescribeCheck(const Z9KModel& model, const CheckResult& check,
                           const ExactResult& exact);
CheckDetails DescribeCheck(const Z9KModel& model, const CheckResult& check,
                           const ExactResult& exact, const SlotPaths& paths);

// Whether two verdicts of the same figure differ, the one rule of every "differs": one of
// them is absent and the other not, or one is within the limit and the other is not (no
// path and a red 0 V both break the limit).
bool VerdictsDiffer(const std::optional<Verdict>& a, const std::optional<Verdict>& b);

// Whether a verdict of the exact point (I(max) or a shown slot) is not the verdict of the
// eight passes, or one of them settles and the other does not (VerdictsDiffer of each).
bool ExactDiffers(const CheckResult& check, const ExactResult& exact);

// "Speech", "Music", "Sinus (Alarm Signals)", as the content type buttons name them;
// "Unknown (7)" for a value outside 0..2.
std::string ContentTypeName(std::int32_t contentType);

// The headroom in words: "the load may grow by 23 % before a limit is broken; the line
// collapses if the load grows by 61 %", "the load must shrink by 31 % to keep every limit; ...",
// "no load breaks a limit", "; the line never collapses", "the network draws no power". Shares are
// whole per cent, or have one decimal where the whole number would read 0.
std::string HeadroomText(const Headroom& headroom, std::string_view decimalSeparator = ".");

// The overview: content type, level, CCU voltage, settling, I(max) with its verdicts;
// columns "Figure", "Eight passes", "Exact", "Differs". The headroom is a sentence of its
// own (HeadroomText).
TextTable SummaryTable(const CheckDetails& details, std::string_view decimalSeparator);
// One row per slot of `details.slots`.
TextTable SlotTable(const CheckDetails& details, std::string_view decimalSeparator);
// One row per cell of `details.cableRuns`.
TextTable CableRunTable(const CheckDetails& details, std::string_view decimalSeparator);

} // namespace z9k
