/*
 * Builds the cable schedule of a model under given conditions and renders it as text tables.
 * BuildCableSchedule either runs the exact check or takes its result. CompleteSchedule then
 * derives the loudspeaker lines, one row for each horizontal run longer than 0 m, each run's
 * longest allowed length, and a bill of materials grouped by cable type. The three table functions
 * turn the schedule into typed cells. ScheduleTabSeparated joins a heading and the three tables
 * into plain text.
 */
#include "plan/CableSchedule.h"

#include "base/Wording.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace z9k {
namespace {

// A count as a right-aligned number cell, used for the 1-based row, column and slot numbers and
// for run counts.
TextCell Count(int n) {
    return TextCell::Number(std::to_string(n));
}

// The place of a bill-of-materials line: catalogue types by their catalogue position,
// custom runs after them.
std::size_t CataloguePosition(const CableCatalog& catalog, const std::string& name) {
    // Linear search on every call. A name that is not found gets all.size(), so it sorts after
    // every catalogue type.
    const std::vector<const CableType*> all = catalog.AllTypes();
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (all[n]->name == name) {
            return n;
        }
    }
    return all.size();
}

void AddBlock(std::string& out, const std::string& block) {
    // Each block already ends with a newline, so this extra newline leaves a blank line between
    // blocks.
    out += '\n';
    out += block;
}

// The rest of the schedule of `s`, which holds its conditions and its exact result or its
// problem.
CableSchedule CompleteSchedule(CableSchedule s, const Z9KModel& model, const CableCatalog& catalog,
                               const HeadroomEvaluator& headroom) {
    const Conditions conditions = s.conditions;
    // solvable needs both an empty problem and an exact operating point. figures is the same
    // condition, so current, drop and verdict figures are filled only when both hold.
    s.solvable = s.problem.empty() && s.exact.solvable;
    const bool figures = s.problem.empty() && s.solvable;
    if (figures) {
        s.imax = s.exact.imax;
        s.imaxVerdict = s.exact.imaxOk ? Verdict::WithinLimit : Verdict::OutOfLimit;
    }
    // The headroom is copied whenever the exact check ran, even when it found no operating point.
    if (s.problem.empty()) {
        s.headroom = s.exact.headroom;
    }

    // The cells on the paths of placed loudspeakers that reach the CCU.
    std::array<bool, kCellCount> feeds{};
    // feeds marks the cells of unbroken paths only. A loudspeaker with a broken path still gets
    // its line, but its cells are not marked as feeding it.
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = model.slot(k);
        if (slot.typ <= 0) {
            continue;
        }
        const SlotPath path = WalkSlotPath(model, k);
        ScheduleSpeaker speaker;
        speaker.slot = k;
        speaker.name = slot.ls_name;
        speaker.connected = !path.broken;
        if (!path.broken) {
            for (const int cell : path.visited()) {
                feeds[std::size_t(cell)] = true;
            }
        }
        if (figures) {
            const ExactSlot& x = s.exact.slots[std::size_t(k)];
            // A loudspeaker the exact check finds unconnected gets the NoPath verdict and no
            // voltage or margin.
            if (x.connected) {
                speaker.voltage = x.voltage;
                speaker.margin = VoltageMargin(x.voltage);
                speaker.verdict = x.ok ? Verdict::WithinLimit : Verdict::OutOfLimit;
            } else {
                speaker.verdict = Verdict::NoPath;
            }
        }
        s.speakers.push_back(std::move(speaker));
    }

    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& cell = model.cell(i);
        // Only horizontal runs with a positive length become rows. A NaN length fails laenge >
        // 0.0, so it is left out as well.
        if (cell.typ != Leitung_Horizontal || !(cell.laenge > 0.0)) {
            continue;
        }
        ScheduleRow row;
        row.index = i;
        row.row = CellRow(i);
        row.column = CellColumn(i);
        row.lengthM = cell.laenge;
        row.cableType = CableTypeNameOfRun(catalog, cell);
        row.crossSectionMm2 = cell.querschnitt;
        // The resistance is computed under the schedule's conditions. A failure leaves
        // resistanceOhm empty and does not stop the schedule.
        try {
            row.resistanceOhm = CellResistanceUnder(cell, i, conditions);
        } catch (const ArithmeticError&) {
            // No resistance to show; the exact check has said why in `problem`.
        }
        if (figures) {
            row.currentA = s.exact.cells[std::size_t(i)].current;
            row.dropV = s.exact.cells[std::size_t(i)].drop;
        }
        row.feedsLoudspeaker = feeds[std::size_t(i)];
        s.rows.push_back(row);
    }

    if (s.problem.empty()) {
        try {
            // Uses the caller's headroom evaluator when one is given, else ExactHeadroom under the
            // schedule's conditions. conditions is captured by value, a copy taken before s was
            // changed.
            const std::vector<RunLengthLimit> limits = LongestRunLengths(
                model, kDefaultSizingReserve,
                headroom ? headroom : [conditions](const Z9KModel& m) {
                    return ExactHeadroom(m, conditions);
                });
            for (ScheduleRow& row : s.rows) {
                // Each row finds the limit for its own cell index by a linear search over the
                // limits.
                const auto limit =
                    std::find_if(limits.begin(), limits.end(),
                                 [&row](const RunLengthLimit& l) { return l.cell == row.index; });
                if (limit != limits.end()) {
                    row.longest = *limit;
                } else {
                    // No loudspeaker's current crosses it.
                    row.longest = RunLengthLimit{row.index, row.lengthM,
                                                 RunLengthLimit::Kind::AnyLength, 0.0};
                }
            }
        } catch (const ArithmeticError&) {
            // The exact check has said why in `problem` already, or a length tried on the
            // way leaves the check's range: no figures rather than wrong ones.
            for (ScheduleRow& row : s.rows) {
                row.longest.reset();
            }
        }
    }

    for (const ScheduleRow& row : s.rows) {
        // Catalogue types merge by name alone. Custom runs merge only when their cross sections
        // also match, so custom runs of 1.5 and 2.5 mm² give two lines.
        const bool custom = row.cableType == kCustomCableName;
        auto line =
            std::find_if(s.materials.begin(), s.materials.end(), [&](const MaterialLine& m) {
                return m.cableType == row.cableType &&
                       (!custom || m.crossSectionMm2 == row.crossSectionMm2);
            });
        if (line == s.materials.end()) {
            // A new line starts at zero runs, length and copper; the row that created it is then
            // added below like any other.
            s.materials.push_back(MaterialLine{row.cableType, row.crossSectionMm2, 0, 0.0, 0.0});
            line = s.materials.end() - 1;
        }
        // The same mass goes into the line and into the schedule total, so the totals equal the
        // sum over the lines.
        const double mass = CopperKg(row.lengthM, row.crossSectionMm2);
        line->runs += 1;
        line->lengthM += row.lengthM;
        line->copperKg += mass;
        s.totalLengthM += row.lengthM;
        s.totalCopperKg += mass;
    }
    // Sorts by catalogue position, then by cross section. Being stable, lines with equal keys keep
    // the order in which the rows first created them.
    std::stable_sort(s.materials.begin(), s.materials.end(),
                     [&catalog](const MaterialLine& a, const MaterialLine& b) {
                         const std::size_t pa = CataloguePosition(catalog, a.cableType);
                         const std::size_t pb = CataloguePosition(catalog, b.cableType);
                         if (pa != pb) {
                             return pa < pb;
                         }
                         return a.crossSectionMm2 < b.crossSectionMm2;
                     });
    return s;
}

} // namespace

CableSchedule BuildCableSchedule(const Z9KModel& model, const Conditions& conditions,
                                 const CableCatalog& catalog, const HeadroomEvaluator& headroom) {
    CableSchedule s;
    s.conditions = conditions;
    try {
        s.exact = RunExactCheck(model, conditions);
    } catch (const ArithmeticError& e) {
        s.problem = e.what();
    } catch (const ConditionsError& e) {
        s.problem = e.what();
    }
    return CompleteSchedule(std::move(s), model, catalog, headroom);
}

CableSchedule BuildCableSchedule(const Z9KModel& model, const Conditions& conditions,
                                 const ExactResult& exact, const CableCatalog& catalog,
                                 const HeadroomEvaluator& headroom) {
    CableSchedule s;
    s.conditions = conditions;
    s.exact = exact;
    return CompleteSchedule(std::move(s), model, catalog, headroom);
}

TextTable ScheduleTable(const CableSchedule& s, std::string_view sep) {
    TextTable t;
    t.header = TranslateEach("CableSchedule",
                             {QT_TRANSLATE_NOOP("CableSchedule", "Row"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Column"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Length (m)"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Cable type"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Cross section (mm\u00b2)"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Loop resistance (\u03a9)"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Exact current (A)"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Voltage drop (V)")});
    // The reserve is shown as a whole percentage, kDefaultSizingReserve times 100 with no
    // decimals.
    t.header.push_back(Substitute(Translate("CableSchedule", "Longest length at %1 % reserve"),
                                  {FormatFixed(kDefaultSizingReserve * 100.0, 0, sep)}));
    t.header.push_back(Translate("CableSchedule", "Feeds a loudspeaker"));
    const std::string yes = Translate("CableSchedule", "yes");
    const std::string no = Translate("CableSchedule", "no");
    for (const ScheduleRow& r : s.rows) {
        // Row and column are shown counting from 1. An absent resistance, current or drop gives an
        // empty number cell, and a row without a longest length gives an empty text cell.
        t.rows.push_back({Count(r.row + 1), Count(r.column + 1),
                          TextCell::Figure(r.lengthM, kLengthDecimals, sep),
                          CableTypeShownName(r.cableType),
                          TextCell::Figure(r.crossSectionMm2, kCrossSectionDecimals, sep),
                          TextCell::Figure(r.resistanceOhm, kResistanceDecimals, sep),
                          TextCell::Figure(r.currentA, kExactDecimals, sep),
                          TextCell::Figure(r.dropV, kExactDecimals, sep),
                          r.longest ? LongestLengthText(*r.longest, sep) : std::string(),
                          r.feedsLoudspeaker ? yes : no});
    }
    return t;
}

std::string CableTypeShownName(std::string_view name) {
    // Only the custom name is translated; catalogue names are shown as stored.
    return name == kCustomCableName ? Translate("CableSchedule", "custom") : std::string(name);
}

std::string LongestLengthText(const RunLengthLimit& limit, std::string_view sep) {
    // AnyLength and NoLength return words; only UpTo goes on to a figure.
    switch (limit.kind) {
    case RunLengthLimit::Kind::AnyLength:
        return Translate("CableSchedule", "any length");
    case RunLengthLimit::Kind::NoLength:
        return Translate("CableSchedule", "none");
    case RunLengthLimit::Kind::UpTo:
        break;
    }
    // Down to the centimetre: the figure shown keeps the limits as the one computed does.
    const double shown = std::floor(limit.longest * 100.0) / 100.0;
    // Flooring means 12.349 m gives floor(1234.9) / 100 = 12.34, never the rounded-up 12.35.
    return Substitute(Translate("CableSchedule", "up to %1 m"),
                      {FormatFixed(shown, kLengthDecimals, sep)});
}

TextTable ScheduleSpeakerTable(const CableSchedule& s, std::string_view sep) {
    TextTable t;
    t.header =
        TranslateEach("CableSchedule", {QT_TRANSLATE_NOOP("CableSchedule", "Slot"),
                                        QT_TRANSLATE_NOOP("CableSchedule", "Speaker"),
                                        QT_TRANSLATE_NOOP("CableSchedule", "U(in,min) exact (V)")});
    t.header.push_back(
        Substitute(Translate("CableSchedule", "Margin to %1 (V)"), {MinVoltageText(sep)}));
    t.header.push_back(Translate("CableSchedule", "Verdict exact"));
    for (const ScheduleSpeaker& k : s.speakers) {
        // A loudspeaker without figures shows empty voltage, margin and verdict cells. The verdict
        // cell carries the optional verdict, so a view colours it from that and not from the text.
        t.rows.push_back(
            {Count(k.slot + 1), k.name, TextCell::Figure(k.voltage, kExactDecimals, sep),
             TextCell::Figure(k.margin, kExactDecimals, sep),
             TextCell::Judged(k.verdict, k.verdict ? VerdictText(*k.verdict) : std::string())});
    }
    return t;
}

TextTable BillOfMaterialsTable(const CableSchedule& s, std::string_view sep) {
    TextTable t;
    t.header = TranslateEach("CableSchedule",
                             {QT_TRANSLATE_NOOP("CableSchedule", "Cable type"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Cross section (mm\u00b2)"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Runs"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Length (m)"),
                              QT_TRANSLATE_NOOP("CableSchedule", "Copper (kg)")});
    // runs sums the run counts of all lines for the total row, which gives the number of schedule
    // rows.
    int runs = 0;
    for (const MaterialLine& m : s.materials) {
        t.rows.push_back({CableTypeShownName(m.cableType),
                          TextCell::Figure(m.crossSectionMm2, kCrossSectionDecimals, sep),
                          Count(m.runs), TextCell::Figure(m.lengthM, kLengthDecimals, sep),
                          TextCell::Figure(m.copperKg, kMassDecimals, sep)});
        runs += m.runs;
    }
    // The cross-section column has no total; an empty number cell keeps that column aligned as
    // numbers.
    t.rows.push_back({Translate("CableSchedule", "Total"), TextCell::Number({}), Count(runs),
                      TextCell::Figure(s.totalLengthM, kLengthDecimals, sep),
                      TextCell::Figure(s.totalCopperKg, kMassDecimals, sep)});
    return t;
}

std::string ScheduleHeading(const CableSchedule& s, std::string_view sep) {
    const std::string text = Substitute(
        Translate("CableSchedule",
                  "Exact figures under the worst-case conditions (%1), not the specified check"),
        {ConditionsText(s.conditions, sep)});
    // A problem is reported first and no operating point next. Only in the last branch does a
    // solvable schedule guarantee that imax was set, and that is where it is read.
    if (!s.problem.empty()) {
        return Substitute(Translate("CableSchedule", "%1: none. %2"), {text, s.problem});
    }
    if (!s.solvable) {
        return Substitute(
            Translate("CableSchedule", "%1: %2, the load is more than the line can carry"),
            {text, NoOperatingPointText()});
    }
    const bool within = s.imaxVerdict == Verdict::WithinLimit;
    return Substitute(Translate("CableSchedule", "%1: I(max) = %2 (%3); %4"),
                      {text, AmpsText(*s.imax, kExactDecimals, sep), CurrentLimitWords(within, sep),
                       HeadroomText(s.headroom, sep)});
}

std::string ScheduleTabSeparated(const CableSchedule& s, std::string_view sep) {
    // The heading ends with its own newline, so each table after it is preceded by one blank line.
    std::string out = ScheduleHeading(s, sep) + "\n";
    AddBlock(out, TabSeparated(ScheduleTable(s, sep)));
    AddBlock(out, TabSeparated(ScheduleSpeakerTable(s, sep)));
    AddBlock(out, TabSeparated(BillOfMaterialsTable(s, sep)));
    return out;
}

} // namespace z9k
