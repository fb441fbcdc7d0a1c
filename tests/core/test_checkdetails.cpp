/*
 * Exercises how the results of the eight passes and the exact solve are turned into per-slot,
 * per-cable-run and summary details, and then rendered as tab-separated tables and headroom text.
 * Each test first builds a model, usually one of the examples. It then runs the check the way the
 * window does: the passes, then the exact check, then DescribeCheck over both results. Finally it
 * reads either the CheckDetails fields or the rendered text. A figure that a check could not
 * produce stays an empty optional and an empty table cell, so several tests also pin down what is
 * absent, not only what is present.
 */
#include "LimitNetworks.h"
#include "model/CheckDetails.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace z9k {
namespace {

// Stands for headroom factors with no finite bound: no load breaks a limit, or the line never
// collapses.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Keeps the model next to the raw results, so a test can compare each detail with the exact figure
// it came from.
struct Checked {
    Z9KModel model;
    CheckResult check;
    ExactResult exact;
    CheckDetails details;
};

// The check as the window runs it: the eight passes on the model, then the exact point
// with the headroom.
Checked Check(Z9KModel m) {
    // The model is moved in first, and every later step reads c.model. DescribeCheck must come
    // last because it needs both results.
    Checked c{std::move(m), {}, {}, {}};
    c.check = RunSystemCheck(c.model);
    c.exact = RunExactCheck(c.model);
    c.details = DescribeCheck(c.model, c.check, c.exact);
    return c;
}

// Only the trunk cell (0, 0) gets a length here. The speaker of the given wattage goes on slot 0,
// so the tests can scale the load by watts and the drop by metres.
Z9KModel SingleSpeaker(double watts, double trunkMetres) {
    Z9KModel m;
    m.cell(0, 0).laenge = trunkMetres;
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

// Returns null when the details list no entry for that slot, so callers assert before they
// dereference.
const SlotDetail* FindSlot(const CheckDetails& d, int index) {
    const auto it = std::find_if(d.slots.begin(), d.slots.end(),
                                 [index](const SlotDetail& s) { return s.index == index; });
    return it == d.slots.end() ? nullptr : &*it;
}

// Splits at each '\n'; for "a\nb\n" it gives "a" and "b", and start ends at 4, the text's size.
// Text after the last newline is dropped and reported as a failure, and an empty string gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line has no newline";
    return lines;
}

TEST(CheckDetails, BranchExampleGivesTheFiguresOfBothChecks) {
    const Checked c = Check(ExampleBranchTelvar10());
    const CheckDetails& d = c.details;
    ASSERT_TRUE(d.settled);
    ASSERT_TRUE(d.solvable);
    EXPECT_EQ(d.contentType, Sinus);
    // The branch example feeds the line from 40 V, which its details carry through unchanged.
    EXPECT_EQ(d.ccuVoltage, 40.0);
    ASSERT_TRUE(d.imaxEight && d.imaxExact);
    // The eight-pass current is checked as shown with three decimals, while the exact current must
    // match the exact result bit for bit.
    EXPECT_EQ(FormatFixed(*d.imaxEight, 3), "1.486");
    EXPECT_EQ(*d.imaxExact, c.exact.imax);
    EXPECT_EQ(d.imaxVerdictEight, Verdict::WithinLimit);
    EXPECT_FALSE(d.imaxDiffers);

    // Slots 0 and 2 have speakers; the others neither a speaker nor power.
    ASSERT_EQ(d.slots.size(), 2u);
    const SlotDetail* s0 = FindSlot(d, 0);
    const SlotDetail* s2 = FindSlot(d, 2);
    ASSERT_TRUE(s0 && s2);
    EXPECT_EQ(s0->model, "Telvar 10");
    // The slot's power is the sum of two parts; EXPECT_DOUBLE_EQ allows for the rounding of that
    // sum.
    EXPECT_DOUBLE_EQ(s0->powerW, 17.74 + 5.27);
    ASSERT_TRUE(s0->uinEight && s2->uinEight && s0->uinExact && s2->uinExact);
    EXPECT_EQ(FormatFixed(*s0->uinEight, 1), "32.9");
    EXPECT_EQ(FormatFixed(*s2->uinEight, 1), "29.2");
    EXPECT_EQ(*s0->uinExact, c.exact.slots[0].voltage);
    EXPECT_EQ(*s2->uinExact, c.exact.slots[2].voltage);
    // The exact margin is the voltage minus the 32.0 V limit, so it is negative exactly when the
    // verdict is out of limit.
    EXPECT_DOUBLE_EQ(*s2->marginExact, c.exact.slots[2].voltage - 32.0);
    EXPECT_EQ(s0->verdictEight, Verdict::WithinLimit);
    EXPECT_EQ(s2->verdictEight, Verdict::OutOfLimit);
    EXPECT_EQ(s2->verdictExact, Verdict::OutOfLimit);
    EXPECT_FALSE(s0->differs);
    EXPECT_FALSE(s2->differs);
    EXPECT_TRUE(d.headroom.limitFactor && d.headroom.collapseFactor);
}

// Only cells on a routed path become cable runs. They are listed row by row, then column by
// column, which the expected list rebuilds.
TEST(CheckDetails, CableRunsAreTheCellsOfRoutedPathsWithTheirExactCurrents) {
    const Checked c = Check(ExampleBranchTelvar10());
    // Row 0 to slot 0; slot 2 comes up through (2, 4) and (1, 4) to the junction (0, 4).
    // Rows 1, 3, 4 and 5 end in empty cells and are not routed.
    std::vector<std::pair<int, int>> cells;
    for (const CableRunDetail& r : c.details.cableRuns) {
        cells.emplace_back(r.row, r.column);
    }
    std::vector<std::pair<int, int>> expected;
    for (int col = 0; col < kColumns; ++col) {
        expected.emplace_back(0, col);
    }
    expected.emplace_back(1, 4);
    for (int col = 4; col < kColumns; ++col) {
        expected.emplace_back(2, col);
    }
    EXPECT_EQ(cells, expected);

    for (const CableRunDetail& r : c.details.cableRuns) {
        SCOPED_TRACE("cell " + std::to_string(r.row) + "," + std::to_string(r.column));
        // Maps the run's row and column to its entry in the exact solve's cell array.
        const int i = CellIndex(r.row, r.column);
        const ExactCell& x = c.exact.cells[std::size_t(i)];
        ASSERT_TRUE(r.currentExact && r.dropExact);
        EXPECT_EQ(*r.currentExact, x.current);
        EXPECT_EQ(*r.dropExact, x.drop);
        // Only straight lines have cable data.
        EXPECT_EQ(r.lengthM.has_value(), r.kind == Leitung_Horizontal);
        EXPECT_EQ(r.resistanceOhm.has_value(), r.kind == Leitung_Horizontal);
    }
    const CableRunDetail& trunk = c.details.cableRuns.front();
    EXPECT_EQ(*trunk.lengthM, 100.0);
    EXPECT_EQ(*trunk.crossSectionMm2, 0.75);
    // 2 × 100 × 0.0178 / 0.75 gives 4.7467 Ω, which the run table later shows as 4,747.
    EXPECT_NEAR(*trunk.resistanceOhm, 2 * 100 * 0.0178 / 0.75, 1e-12);
    EXPECT_EQ(*trunk.currentExact, c.exact.imax);
    // The junction carries both slots' currents but drops nothing.
    const CableRunDetail& junction = c.details.cableRuns[4];
    EXPECT_EQ(junction.kind, Abzweigung_Vertikal);
    EXPECT_NEAR(*junction.currentExact, c.exact.slots[0].current + c.exact.slots[2].current, 1e-12);
    EXPECT_EQ(*junction.dropExact, 0.0);
}

TEST(CheckDetails, MarksVerdictsThatDifferAndListsPowerWithoutASpeaker) {
    // Slot 3 is a black 32.1 V after eight passes, 31.917 V exactly; slot 2 draws 108 W
    // without a speaker.
    const Checked c = Check(ExampleBlackButExactlyLow());
    const CheckDetails& d = c.details;
    // One differing slot verdict is enough to set anyDiffers even when the current verdicts agree.
    EXPECT_TRUE(d.anyDiffers);
    EXPECT_FALSE(d.imaxDiffers);
    const SlotDetail* s2 = FindSlot(d, 2);
    const SlotDetail* s3 = FindSlot(d, 3);
    ASSERT_TRUE(s2 && s3);
    EXPECT_FALSE(s2->shown);
    EXPECT_DOUBLE_EQ(s2->powerW, 108.0);
    // A slot with power but no speaker keeps its power figure, while all its voltages and verdicts
    // stay empty.
    EXPECT_FALSE(s2->uinEight || s2->uinExact || s2->verdictEight || s2->verdictExact);
    EXPECT_FALSE(s2->differs);
    EXPECT_EQ(s3->verdictEight, Verdict::WithinLimit);
    EXPECT_EQ(s3->verdictExact, Verdict::OutOfLimit);
    EXPECT_EQ(FormatFixed(*s3->uinExact, 3), "31.917");
    EXPECT_TRUE(s3->differs);

    // Slot numbers in the table are one-based, so slot index 3 appears as 4. The comma separator
    // applies to every figure, for example a margin of 31.917 - 32 = -0,083.
    const std::string tsv = TabSeparated(SlotTable(d, ","));
    EXPECT_NE(tsv.find("4\tTest speaker\t0,0\t10,0\t32,1\t31,917\t-0,083\twithin limit\tout of "
                       "limit\tyes\n"),
              std::string::npos)
        << tsv;
    // A slot without a speaker (its name as the file gave it) has its power, nothing judged.
    EXPECT_NE(tsv.find("3\tTest speaker\t\t108,0\t\t\t\t\t\t\n"), std::string::npos) << tsv;
}

TEST(CheckDetails, UnsettledPassesOrNoOperatingPointLeaveTheirFiguresAbsent) {
    struct Case {
        const char* name;
        double watts;
        bool solvable;
    };
    // 84 W behind 100 m: the passes do not settle, the exact point exists; 85 W: neither.
    const Case cases[] = {{"84 W", 84, true}, {"85 W", 85, false}};
    // Both loads leave the passes unsettled; only 84 W still has an exact operating point.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Checked c = Check(SingleSpeaker(k.watts, 100));
        const CheckDetails& d = c.details;
        EXPECT_FALSE(d.settled);
        EXPECT_GT(d.measure, kSettledLimit);
        EXPECT_EQ(d.solvable, k.solvable);
        EXPECT_FALSE(d.imaxEight || d.imaxVerdictEight);
        EXPECT_EQ(d.imaxExact.has_value(), k.solvable);
        // Differs is true when only one side has a verdict, as at 84 W. At 85 W neither side has a
        // verdict, so nothing differs.
        EXPECT_EQ(d.imaxDiffers, k.solvable); // only one of the two has a verdict
        EXPECT_TRUE(d.anyDiffers == k.solvable);
        ASSERT_EQ(d.slots.size(), 1u);
        const SlotDetail& s = d.slots.front();
        EXPECT_FALSE(s.uinEight || s.verdictEight);
        EXPECT_EQ(s.uinExact.has_value(), k.solvable);
        EXPECT_EQ(s.verdictExact.has_value(), k.solvable);
        for (const CableRunDetail& r : d.cableRuns) {
            EXPECT_EQ(r.currentExact.has_value(), k.solvable);
        }
        // The tables say so: empty cells, never a stale or made-up figure.
        const TextTable summary = SummaryTable(d, ",");
        // When the row is missing, four empty cells come back after the failure, so the indexing
        // below stays in range.
        const auto row = [&summary](const std::string& name) {
            for (const auto& r : summary.rows) {
                if (r.front() == name) {
                    return r;
                }
            }
            ADD_FAILURE() << "no row " << name;
            return std::vector<TextCell>(4);
        };
        EXPECT_EQ(row("Settles")[1], "no");
        EXPECT_EQ(row("Settles")[2], k.solvable ? "yes" : "no operating point");
        EXPECT_EQ(row("I(max) (A)")[1], "");
        EXPECT_EQ(row("I(max) (A)")[2].empty(), !k.solvable);
    }
}

// The eight passes know no path: they give the slot 0 V, and its label shows a red 0.0 V,
// so their verdict is "out of limit" as everywhere else the label's verdict is given. Only
// the exact point, which has no voltage there, says "no path".
TEST(CheckDetails, BrokenPathHasNoExactVoltageAndSaysNoPath) {
    Z9KModel m = ExampleBranchTelvar10();
    // Emptying (1, 4) cuts slot 2 off from the junction at (0, 4).
    m.cell(1, 4).typ = Leer; // slot 2's lead up to the trunk is gone
    const Checked c = Check(m);
    const SlotDetail* s2 = FindSlot(c.details, 2);
    ASSERT_TRUE(s2);
    EXPECT_FALSE(s2->uinExact);
    EXPECT_FALSE(s2->marginExact);
    EXPECT_EQ(s2->verdictExact, Verdict::NoPath);
    EXPECT_EQ(*s2->uinEight, 0.0);
    // The passes mark the slot not ok, which is why the eight-pass verdict is out of limit while
    // the exact one says no path. Differs stays false for this pair.
    EXPECT_FALSE(c.check.slots[2].ok);
    EXPECT_EQ(s2->verdictEight, Verdict::OutOfLimit);
    EXPECT_FALSE(s2->differs);
    const std::string tsv = TabSeparated(SlotTable(c.details, "."));
    // The empty margin and exact voltage show as empty cells, and the Differs column ends the row
    // empty.
    EXPECT_NE(tsv.find("\t0.0\t\t\tout of limit\tno path\t\n"), std::string::npos) << tsv;
    // Its cells are not on a routed path any more.
    for (const CableRunDetail& r : c.details.cableRuns) {
        EXPECT_EQ(r.row, 0);
    }
}

// Exactly 4.0 A and exactly 32.0 V keep their limits, in both checks and in the table.
TEST(CheckDetails, ValuesExactlyOnTheLimitsAreWithin) {
    // With a 0 m trunk there is no cable to drop voltage, and 160 W is expected to put the current
    // exactly on the 4.0 A limit in both checks.
    const Checked current = Check(SingleSpeaker(160, 0));
    EXPECT_EQ(current.details.imaxVerdictEight, Verdict::WithinLimit);
    EXPECT_EQ(current.details.imaxVerdictExact, Verdict::WithinLimit);
    EXPECT_FALSE(current.details.imaxDiffers);

    const Checked voltage = Check(test::VoltageExactlyAtItsLimit());
    const SlotDetail* s1 = FindSlot(voltage.details, 1);
    ASSERT_TRUE(s1 && s1->uinEight && s1->uinExact && s1->marginExact);
    EXPECT_EQ(*s1->uinEight, 32.0);
    EXPECT_EQ(*s1->uinExact, 32.0);
    EXPECT_EQ(*s1->marginExact, 0.0);
    EXPECT_EQ(s1->verdictEight, Verdict::WithinLimit);
    EXPECT_EQ(s1->verdictExact, Verdict::WithinLimit);
    EXPECT_FALSE(s1->differs);
    EXPECT_FALSE(voltage.details.anyDiffers);
    // The exact voltage and margin get three decimals and the eight-pass voltage one, as in 32.0,
    // 32.000 and 0.000.
    const std::string tsv = TabSeparated(SlotTable(voltage.details, "."));
    EXPECT_NE(tsv.find("\t32.0\t32.000\t0.000\twithin limit\twithin limit\t\n"), std::string::npos)
        << tsv;
}

TEST(CheckDetails, HeadroomInWords) {
    struct Case {
        const char* name;
        Headroom headroom;
        const char* sep;
        const char* text;
    };
    const Case cases[] = {
        {"grow",
         {1.61, 1.23},
         ".",
         "the load may grow by 23 % before a limit is broken; the line collapses if the load grows "
         "by 61 %"},
        {"shrink",
         {1.16, 0.69},
         ".",
         "the load must shrink by 31 % to keep every limit; the line collapses if the load grows "
         "by 16 %"},
        {"no operating point",
         {0.97, 0.5},
         ".",
         "the load must shrink by 50 % to keep every limit; the line cannot carry this load: it "
         "collapses at 97.0 % of it"},
        {"infinite", {kInf, kInf}, ".", "no load breaks a limit; the line never collapses"},
        {"no path",
         {2.0, 0.0},
         ".",
         "a loudspeaker has no path to the CCU, so no load keeps every limit; the line "
         "collapses if the load grows by 100 %"},
        {"small shares keep a decimal",
         {0.996, 1.004},
         ",",
         "the load may grow by 0,4 % before a limit is broken; the line cannot carry this load: it "
         "collapses at 99,6 % of it"},
        {"exactly at the limit",
         {kInf, 1.0},
         ".",
         "the load may grow by 0.0 % before a limit is broken; the line never collapses"},
        {"just below the limit",
         {kInf, 0.999},
         ".",
         "the load must shrink by 0.1 % to keep every limit; the line never collapses"},
        {"empty", {std::nullopt, std::nullopt}, ".", "the network draws no power"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(HeadroomText(k.headroom, k.sep), k.text);
    }
}

// The tables follow the window's decimal separator: the header and two speaker slots, the header
// and fifteen routed cells, and the header and seven summary rows.
TEST(CheckDetails, TablesAsTabSeparatedTextWithTheWindowsDecimals) {
    const Checked c = Check(ExampleBranchTelvar10());
    const std::vector<std::string> slots = Lines(TabSeparated(SlotTable(c.details, ",")));
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], "Slot\tSpeaker\tGain (dB)\tPower (W)\tU(in,min) eight passes (V)\t"
                        "U(in,min) exact (V)\tMargin to 32,0 V (V)\tVerdict eight passes\t"
                        "Verdict exact\tDiffers");
    const std::string exact2 = FormatFixed(c.exact.slots[2].voltage, 3, ",");
    const std::string margin2 = FormatFixed(c.exact.slots[2].voltage - 32.0, 3, ",");
    EXPECT_EQ(slots[2], "3\tTelvar 10\t0,0\t23,0\t29,2\t" + exact2 + "\t" + margin2 +
                            "\tout of limit\tout of limit\t");

    const std::vector<std::string> runs = Lines(TabSeparated(CableRunTable(c.details, ",")));
    ASSERT_EQ(runs.size(), 1u + 15u);
    EXPECT_EQ(runs[0], "Row\tColumn\tKind\tLength (m)\tCross section (mm\u00b2)\t"
                       "Resistance (\u03a9)\tExact current (A)\tVoltage drop (V)");
    EXPECT_EQ(runs[1], "1\t1\tStraight Line\t100,00\t0,750\t4,747\t" +
                           FormatFixed(c.exact.imax, 3, ",") + "\t" +
                           FormatFixed(c.exact.cells[0].drop, 3, ","));
    // A junction run leaves length, cross section and resistance empty, so only its kind follows
    // the one-based row and column.
    EXPECT_EQ(runs[5].rfind("1\t5\tJunction\t\t\t\t", 0), 0u) << runs[5];

    const std::string summary = TabSeparated(SummaryTable(c.details, ","));
    EXPECT_NE(summary.find("I(max) (A)\t1,486\t" + FormatFixed(c.exact.imax, 3, ",") + "\t\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Content type\tSinus (Alarm Signals)\t"), std::string::npos);
    EXPECT_EQ(Lines(summary).size(), 1u + 7u) << summary;
}

TEST(CheckDetails, TabSeparatedKeepsOneLinePerRowWhateverACellHolds) {
    // Tabs, newlines and carriage returns inside a cell each become a space, so each row stays on
    // one line. An all-empty row still yields its tab and newline.
    const TextTable t{{"a", "b"}, {{"x\ty", "line\nbreak\r"}, {"", ""}}};
    EXPECT_EQ(TabSeparated(t), "a\tb\nx y\tline break \n\t\n");
}

} // namespace
} // namespace z9k
