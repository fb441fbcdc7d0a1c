// Z9K System Check - the cable schedule of a network: every horizontal run with its cable
// type and its exact figures under the worst-case conditions, the loudspeakers' exact
// voltages, and the bill of materials. Plain data, and the texts that the schedule window
// copies and exports. A run is named by the catalogue entry whose values the project file
// stores alike (CableTypeNameOfRun).
#pragma once

#include "model/CableCatalog.h"
#include "model/CheckDetails.h"
#include "model/Conditions.h"
#include "model/ExactCheck.h"
#include "model/Network.h"
#include "plan/CableSizing.h"
#include "plan/CableTypeNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// One horizontal run: a cell of kind 0 with a length above 0.
struct ScheduleRow {
    int index = 0; // cell 0..53
    int row = 0;   // counted from 0 here; the tables count from 1, as people read them
    int column = 0;
    double lengthM = 0.0;
    std::string cableType; // the catalogue entry's name, or "custom"
    double crossSectionMm2 = 0.0;
    // Loop resistance of both conductors at the conditions' temperature, ohm; absent when
    // the run has none (a cross section of 0 or a value out of range, from a file).
    std::optional<double> resistanceOhm;
    // The exact current through the run and its voltage drop under the conditions, A and
    // V; absent without an operating point (or when the schedule has a problem).
    std::optional<double> currentA;
    std::optional<double> dropV;
    // The run lies on the path from the CCU to a placed loudspeaker (a slot with a
    // speaker whose path reaches the CCU); a run on no such path carries no current.
    bool feedsLoudspeaker = false;
    // The longest length this run may have with everything else as it is, keeping every
    // limit with the default reserve of the sizing (LongestRunLengths under the
    // conditions). A run on no loudspeaker's path carries no current: any length. Absent
    // when the schedule has a problem.
    std::optional<RunLengthLimit> longest;
};

// A placed loudspeaker (typ > 0) and its exact figures under the conditions.
struct ScheduleSpeaker {
    int slot = 0;           // counted from 0 here; the table counts from 1
    std::string name;       // ls_name
    bool connected = false; // its path reaches the CCU
    // U(in,min) and its margin to 32.0 V (negative below); absent on a broken path or
    // without an operating point.
    std::optional<double> voltage;
    std::optional<double> margin;
    // Absent without an operating point: within limit, out of limit or no path.
    std::optional<Verdict> verdict;
};

// One line of the bill of materials: the runs of one cable type. Runs of no catalogue
// type ("custom") are counted by cross section, one line for each.
struct MaterialLine {
    std::string cableType;
    double crossSectionMm2 = 0.0;
    int runs = 0;
    double lengthM = 0.0;  // total length of the cable
    double copperKg = 0.0; // CopperKg of every run, summed
};

struct CableSchedule {
    Conditions conditions;
    // Why there are no exact figures although the network may have some: the conditions
    // are out of bounds, or a cross section or efficiency of 0 or an overflow (from a
    // file) stops the exact check. Empty otherwise.
    std::string problem;
    bool solvable = false;      // an exact operating point exists
    std::optional<double> imax; // A, exact, absent as the run figures
    std::optional<Verdict> imaxVerdict;
    std::vector<ScheduleRow> rows; // in the order of the cell indexes
    std::vector<ScheduleSpeaker> speakers;
    Headroom headroom; // empty without an operating point or with a problem
    // The catalogue types in catalogue order, then the custom cross sections from the
    // smallest.
    std::vector<MaterialLine> materials;
    double totalLengthM = 0.0;
    double totalCopperKg = 0.0;
    // The exact result the figures come from (under the conditions), with its headroom.
    ExactResult exact;
};

// The schedule of the model under `conditions` (pass model.WorstCase for the project's
// own). Never throws for what a model or a file may hold: a failing exact check leaves
// its figures absent and says why in `problem`. The model is not changed.
// `headroom` judges the longest lengths; empty: ExactHeadroom under `conditions`.
CableSchedule BuildCableSchedule(const Z9KModel& model, const Conditions& conditions,
                                 const CableCatalog& catalog,
                                 const HeadroomEvaluator& headroom = {});

// The same from `exact`, RunExactCheck's result of the model under `conditions` (the
// operating point and its headroom) worked out already, as the check's outcome has it:
// the point is not solved again.
CableSchedule BuildCableSchedule(const Z9KModel& model, const Conditions& conditions,
                                 const ExactResult& exact, const CableCatalog& catalog,
                                 const HeadroomEvaluator& headroom = {});

// The schedule as a table: "Row", "Column", "Length (m)", "Cable type", "Cross section
// (mm²)", "Loop resistance (Ω)", "Exact current (A)", "Voltage drop (V)", "Longest length
// at 20 % reserve" (LongestLengthText), "Feeds a loudspeaker" ("yes", or "no" for a run on
// no path to a loudspeaker). Numbers as in CheckDetails' tables: fixed, without units,
// absent figures empty.
TextTable ScheduleTable(const CableSchedule& schedule, std::string_view decimalSeparator = ".");

// A run's longest length in words: "up to 224.71 m", "any length" or "none" (the limits
// are broken even at length 0); translated.
std::string LongestLengthText(const RunLengthLimit& limit, std::string_view decimalSeparator = ".");

// A cable type's name as people read it: a catalogue type's name as it is, and for a run
// of no catalogue type (kCustomCableName) the word for it in the user's language.
std::string CableTypeShownName(std::string_view name);

// The loudspeakers: "Slot", "Speaker", "U(in,min) exact (V)", "Margin to 32.0 V (V)",
// "Verdict exact".
TextTable ScheduleSpeakerTable(const CableSchedule& schedule,
                               std::string_view decimalSeparator = ".");

// The bill of materials: "Cable type", "Cross section (mm²)", "Runs", "Length (m)",
// "Copper (kg)", and a last row "Total" with the total length and copper.
TextTable BillOfMaterialsTable(const CableSchedule& schedule,
                               std::string_view decimalSeparator = ".");

// A line above the tables: "Exact figures under the worst-case conditions (lowest CCU
// output voltage 36.0 V, conductors at 70 °C), not the specified check", with the problem
// or "no operating point" where there are no figures, then I(max) and the headroom.
std::string ScheduleHeading(const CableSchedule& schedule, std::string_view decimalSeparator = ".");

// What Ctrl+C copies: the heading, the schedule table, the loudspeakers and the bill of
// materials, tab-separated (TabSeparated), each block after a blank line.
std::string ScheduleTabSeparated(const CableSchedule& schedule,
                                 std::string_view decimalSeparator = ".");

} // namespace z9k
