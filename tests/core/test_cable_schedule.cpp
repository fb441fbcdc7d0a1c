// The cable schedule: its rows, loudspeakers and bill of materials for the branch example,
// worked by hand under two sets of conditions; its texts for copying and CSV; what it
// says when the exact check cannot run.
#include "files/ScheduleCsv.h"
#include "model/CableCatalog.h"
#include "model/CheckDetails.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "plan/CableSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace z9k {
namespace {

const CableType& Type(const CableCatalog& catalog, const char* name) {
    const CableType* type = catalog.Find(name);
    EXPECT_NE(type, nullptr) << name;
    return *type;
}

// The branch example on paper: slot 0 (20 W) behind R1, the loop resistance of 100 m of
// 0.75 mm² at 0.0178, slot 2 (20 W) behind R1 and R2 (200 m of the same), each R times
// 1 + 0.00393 (T - 20):
//   U0 = E - R1 (I0 + I2), U2 = U0 - R2 I2, Ik = 20 / Uk.
// Given U2, the rest follows upwards: I2 = 20 / U2, U0 = U2 + R2 I2, I0 = 20 / U0 and
// E(U2) = U0 + R1 (I0 + I2). The operating point is the largest U2 with E(U2) = E: walked
// down from E in small steps until E(U2) falls below E, then halved to the last bit.
struct BranchByHand {
    double r1, r2, u0, u2, i0, i2;
};
std::optional<BranchByHand> SolveBranch(double e, double temperature) {
    const double f = 1.0 + 0.00393 * (temperature - 20.0);
    BranchByHand b{2.0 * 100.0 * 0.0178 / 0.75 * f, 2.0 * 200.0 * 0.0178 / 0.75 * f, 0, 0, 0, 0};
    const auto supplyFor = [&b](double u2) {
        const double i2 = 20.0 / u2;
        const double u0 = u2 + b.r2 * i2;
        return u0 + b.r1 * (20.0 / u0 + i2);
    };
    const double step = e / 1000.0;
    double u = e;
    while (u > step && supplyFor(u) > e) {
        u -= step;
    }
    if (u <= step) {
        return std::nullopt; // no operating point
    }
    double lo = u;
    double hi = u + step;
    for (int n = 0; n < 200; ++n) {
        const double mid = (lo + hi) / 2.0;
        (supplyFor(mid) > e ? hi : lo) = mid;
    }
    b.u2 = (lo + hi) / 2.0;
    b.i2 = 20.0 / b.u2;
    b.u0 = b.u2 + b.r2 * b.i2;
    b.i0 = 20.0 / b.u0;
    return b;
}

TEST(CableSchedule, BranchExampleWorkedByHand) {
    // At 40.0 V and 20 °C: R1 = 4.747 ohm, R2 = 9.493 ohm, U0 = 33.573 V, U2 = 26.374 V,
    // I(max) = 1.354 A. At 38.0 V and 30 °C: R1 = 4.933 ohm, R2 = 9.866 ohm,
    // U0 = 29.590 V, U2 = 19.438 V, I(max) = 1.705 A.
    struct Case {
        Conditions conditions;
        double r1; // ohm, on paper
        double u2; // V, on paper
    };
    const CableCatalog catalog;
    for (const Case& c : {Case{{40.0, 20.0}, 4.747, 26.374}, Case{{38.0, 30.0}, 4.933, 19.438}}) {
        SCOPED_TRACE(ConditionsText(c.conditions));
        const auto solved = SolveBranch(c.conditions.supplyVoltage, c.conditions.temperature);
        ASSERT_TRUE(solved);
        const BranchByHand& b = *solved;
        EXPECT_NEAR(b.r1, c.r1, 5e-4);
        EXPECT_NEAR(b.u2, c.u2, 5e-4);

        const CableSchedule s = BuildCableSchedule(ExampleBranchNetwork(), c.conditions, catalog);
        EXPECT_EQ(s.problem, "");
        ASSERT_TRUE(s.solvable);
        EXPECT_EQ(s.conditions, c.conditions);
        ASSERT_EQ(s.rows.size(), 2u); // the only kind-0 cells with a length
        const ScheduleRow& trunk = s.rows[0];
        const ScheduleRow& branch = s.rows[1];
        EXPECT_EQ(trunk.index, 0);
        EXPECT_EQ((std::pair{branch.row, branch.column}), (std::pair{2, 5}));
        EXPECT_EQ(branch.index, 23);
        EXPECT_EQ(trunk.lengthM, 100.0);
        EXPECT_EQ(branch.lengthM, 200.0);
        for (const ScheduleRow& r : s.rows) {
            EXPECT_EQ(r.cableType, "custom"); // 0.0178 at 0.75 mm² is no catalogue cable
            EXPECT_EQ(r.crossSectionMm2, 0.75);
            EXPECT_TRUE(r.feedsLoudspeaker);
        }
        EXPECT_NEAR(*trunk.resistanceOhm, b.r1, 1e-12);
        EXPECT_NEAR(*branch.resistanceOhm, b.r2, 1e-12);
        EXPECT_NEAR(*trunk.currentA, b.i0 + b.i2, 1e-9);
        EXPECT_NEAR(*branch.currentA, b.i2, 1e-9);
        EXPECT_NEAR(*trunk.dropV, (b.i0 + b.i2) * b.r1, 1e-8);
        EXPECT_NEAR(*branch.dropV, b.i2 * b.r2, 1e-8);
        EXPECT_NEAR(*s.imax, b.i0 + b.i2, 1e-9);

        ASSERT_EQ(s.speakers.size(), 2u);
        EXPECT_EQ(s.speakers[0].slot, 0);
        EXPECT_EQ(s.speakers[1].slot, 2);
        EXPECT_NEAR(*s.speakers[0].voltage, b.u0, 1e-9);
        EXPECT_NEAR(*s.speakers[1].voltage, b.u2, 1e-9);
        EXPECT_NEAR(*s.speakers[1].margin, b.u2 - 32.0, 1e-9);
        EXPECT_EQ(s.speakers[0].verdict, b.u0 >= 32.0 ? Verdict::WithinLimit : Verdict::OutOfLimit);
        EXPECT_EQ(s.speakers[1].verdict, Verdict::OutOfLimit);

        // One line: 300 m of 0.75 mm², 2 * 300 * 0.75 * 8.96 g = 4.032 kg.
        ASSERT_EQ(s.materials.size(), 1u);
        EXPECT_EQ(s.materials[0].cableType, "custom");
        EXPECT_EQ(s.materials[0].runs, 2);
        EXPECT_EQ(s.materials[0].lengthM, 300.0);
        EXPECT_NEAR(s.materials[0].copperKg, 4.032, 1e-12);
        EXPECT_EQ(s.totalLengthM, 300.0);
        EXPECT_NEAR(s.totalCopperKg, 4.032, 1e-12);

        // The figures are those of the exact check under the same conditions.
        const ExactResult x = RunExactCheck(ExampleBranchNetwork(), c.conditions);
        EXPECT_EQ(*trunk.currentA, x.cells[0].current);
        EXPECT_EQ(*branch.dropV, x.cells[23].drop);
        EXPECT_EQ(s.headroom.limitFactor, x.headroom.limitFactor);
    }
}

TEST(CableSchedule, CatalogueCablesAndRunsFeedingNothing) {
    const CableCatalog catalog;
    Z9KModel m = ExampleBranchNetwork();
    ApplyCableType(m.cell(2, 5), Type(catalog, "IEC 60228 class 2, 1.5 mm\u00b2"));
    m.cell(0, 2).laenge = 10.0; // on the trunk, 1.0 mm² at 0.0178: custom
    m.cell(0, 2).querschnitt = 1.0;
    m.cell(3, 2).typ = Leitung_Horizontal; // row 3 leads nowhere
    m.cell(3, 2).laenge = 50.0;
    ApplyCableType(m.cell(3, 2), Type(catalog, "IEC 60228 class 2, 2.5 mm\u00b2"));
    m.cell(2, 6).laenge = 0.0; // a line without a length is no run

    const CableSchedule s = BuildCableSchedule(m, Conditions{}, catalog);
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.rows[0].index, 0);
    EXPECT_EQ(s.rows[1].index, 2);
    EXPECT_EQ(s.rows[2].index, 23);
    EXPECT_EQ(s.rows[3].index, 29);
    EXPECT_EQ(s.rows[1].cableType, "custom");
    EXPECT_EQ(s.rows[2].cableType, "IEC 60228 class 2, 1.5 mm\u00b2");
    // 12.1 ohm/km per conductor: 2 * 0.2 km * 12.1 = 4.84 ohm.
    EXPECT_NEAR(*s.rows[2].resistanceOhm, 4.84, 1e-12);
    EXPECT_FALSE(s.rows[3].feedsLoudspeaker);
    EXPECT_EQ(*s.rows[3].currentA, 0.0);
    EXPECT_TRUE(s.rows[1].feedsLoudspeaker);

    // Catalogue types in catalogue order, then the custom cross sections from the
    // smallest: 200 m of 1.5 mm² = 2 * 200 * 1.5 * 8.96 g = 5.376 kg; 50 m of 2.5 mm² =
    // 2.240 kg; 100 m of 0.75 mm² = 1.344 kg; 10 m of 1.0 mm² = 0.1792 kg.
    struct Line {
        const char* type;
        double crossSection;
        double length;
        double kg;
    };
    const Line expected[] = {
        {"IEC 60228 class 2, 1.5 mm\u00b2", 1.5, 200.0, 5.376},
        {"IEC 60228 class 2, 2.5 mm\u00b2", 2.5, 50.0, 2.24},
        {"custom", 0.75, 100.0, 1.344},
        {"custom", 1.0, 10.0, 0.1792},
    };
    ASSERT_EQ(s.materials.size(), std::size(expected));
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.materials[n].cableType, expected[n].type);
        EXPECT_EQ(s.materials[n].crossSectionMm2, expected[n].crossSection);
        EXPECT_EQ(s.materials[n].runs, 1);
        EXPECT_EQ(s.materials[n].lengthM, expected[n].length);
        EXPECT_NEAR(s.materials[n].copperKg, expected[n].kg, 1e-12);
    }
    EXPECT_EQ(s.totalLengthM, 360.0);
    EXPECT_NEAR(s.totalCopperKg, 9.1392, 1e-12);

    const TextTable bom = BillOfMaterialsTable(s, ",");
    EXPECT_EQ(bom.rows.back(), (std::vector<std::string>{"Total", "", "4", "360,00", "9,139"}));
    EXPECT_EQ(bom.rows[3], (std::vector<std::string>{"custom", "1,000", "1", "10,00", "0,179"}));
}

// A cross section reads alike in the check's cable runs, the schedule and the bill of
// materials, and exactly: every catalogue value (AWG 18's 0.823 mm² among them) and one
// of a file to its 0.001 mm² reads back as itself.
TEST(CableSchedule, ACrossSectionReadsExactlyAndAlikeInEveryTable) {
    const CableCatalog catalog;
    std::vector<const CableType*> types = catalog.AllTypes();
    const CableType fromFile{"own 0.519", 0.519, 34.0};
    types.push_back(&fromFile);
    for (const CableType* type : types) {
        SCOPED_TRACE(type->name);
        Z9KModel m = ExampleBranchNetwork();
        ApplyCableType(m.cell(0, 0), *type);
        Z9KModel checked = m;
        const CheckResult check = RunSystemCheck(checked);
        const CheckDetails details = DescribeCheck(m, check, RunExactCheck(m));
        const std::string run = CableRunTable(details, ",").rows.at(0).at(4);
        const CableSchedule s = BuildCableSchedule(m, Conditions{}, catalog);
        EXPECT_EQ(ParseDecimal(run, ","), type->crossSection) << run;
        EXPECT_EQ(std::string(ScheduleTable(s, ",").rows.at(0).at(4)), run);
        EXPECT_EQ(std::string(BillOfMaterialsTable(s, ",").rows.at(0).at(1)), run);
    }
}

TEST(CableSchedule, TextsForCopyingAndCsv) {
    const CableSchedule s =
        BuildCableSchedule(ExampleBranchNetwork(), Conditions{}, CableCatalog());
    const TextTable table = ScheduleTable(s, ".");
    EXPECT_EQ(table.header.size(), 10u);
    EXPECT_EQ(table.header[8], "Longest length at 20 % reserve");
    EXPECT_EQ(table.rows[0],
              (std::vector<std::string>{"1", "1", "100.00", "custom", "0.750", "4.747", "1.354",
                                        "6.427", "up to 13.59 m", "yes"}));
    EXPECT_EQ(ScheduleSpeakerTable(s, ".").rows[1],
              (std::vector<std::string>{"3", "Test speaker", "26.374", "-5.626", "out of limit"}));

    const std::string heading = ScheduleHeading(s);
    EXPECT_EQ(heading.rfind("Exact figures under the worst-case conditions (lowest CCU output "
                            "voltage 40.0 V, conductors at 20 \u00b0C), not the specified check: "
                            "I(max) = 1.354 A (at most 4.0 A); the load must shrink by ",
                            0),
              0u)
        << heading;

    const std::string copied = ScheduleTabSeparated(s);
    EXPECT_EQ(copied.rfind(heading + "\n\nRow\tColumn\tLength (m)\t", 0), 0u) << copied;
    EXPECT_NE(copied.find("\n1\t1\t100.00\tcustom\t0.750\t4.747\t1.354\t6.427\tup to 13.59 "
                          "m\tyes\n"),
              std::string::npos);
    EXPECT_NE(copied.find("\n\nCable type\tCross section (mm\u00b2)\tRuns\tLength (m)\t"
                          "Copper (kg)\ncustom\t0.750\t2\t300.00\t4.032\nTotal\t\t2\t300.00\t"
                          "4.032\n"),
              std::string::npos)
        << copied;

    // CSV: cells with a comma, a quote or a line break in quotes, quotes doubled, CR LF.
    TextTable t;
    t.header = {"plain", "with, comma"};
    t.rows = {{"say \"hi\"", "two\nlines"}, {"", "3,5"}};
    EXPECT_EQ(CsvText(t),
              "plain,\"with, comma\"\r\n\"say \"\"hi\"\"\",\"two\nlines\"\r\n,\"3,5\"\r\n");

    const std::string csv = ScheduleCsv(s);
    EXPECT_EQ(csv.rfind("\"" + heading + "\"\r\n\r\nRow,Column,", 0), 0u)
        << csv; // heading has commas
    EXPECT_NE(csv.find("\r\n1,1,100.00,custom,0.750,4.747,1.354,6.427,up to 13.59 m,yes\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\nTotal,,2,300.00,4.032\r\n"), std::string::npos);
}

// One loudspeaker of 20 W behind one run of 0.75 mm² at 0.0178: at the load factor 1.2 it
// draws 24 W, and U(in,min) = 32 V where 32 (E - 32) = R * 24, so R = 10.667 ohm at
// E = 40 V: 2 L 0.0178 / 0.75 (1 + 0.00393 (T - 20)) = R gives L = 224.719 m at 20 °C and
// 187.814 m at 70 °C (I = 0.75 A there, far from 4 A). A run that feeds nothing may be
// of any length.
TEST(CableSchedule, LongestLengthOfEveryRun) {
    Z9KModel m;
    m.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(m, 0, 20.0);
    m.cell(3, 2).typ = Leitung_Horizontal; // row 3 leads nowhere
    m.cell(3, 2).laenge = 50.0;
    struct Case {
        Conditions conditions;
        double longest;       // m, on paper
        const char* texts[2]; // the figure is found to within 1 cm below
    };
    const Case cases[] = {
        {{40.0, 20.0}, 224.719, {"up to 224.70 m", "up to 224.71 m"}},
        {{40.0, 70.0}, 187.814, {"up to 187.80 m", "up to 187.81 m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ConditionsText(c.conditions));
        const CableSchedule s = BuildCableSchedule(m, c.conditions, CableCatalog());
        ASSERT_EQ(s.rows.size(), 2u);
        ASSERT_TRUE(s.rows[0].longest);
        const RunLengthLimit& limit = *s.rows[0].longest;
        EXPECT_EQ(limit.kind, RunLengthLimit::Kind::UpTo);
        EXPECT_LE(limit.longest, c.longest + 1e-3);
        EXPECT_GE(limit.longest, c.longest - 0.011);
        const std::string text = ScheduleTable(s).rows[0][8];
        EXPECT_TRUE(text == c.texts[0] || text == c.texts[1]) << text;
        EXPECT_NE(ScheduleCsv(s).find(",0.750,"), std::string::npos);
        EXPECT_NE(ScheduleCsv(s).find("," + text + ",yes\r\n"), std::string::npos);

        ASSERT_TRUE(s.rows[1].longest);
        EXPECT_EQ(s.rows[1].longest->kind, RunLengthLimit::Kind::AnyLength);
        EXPECT_EQ(ScheduleTable(s, ",").rows[1][8], "any length");
    }
    // The decimal separator of the window.
    EXPECT_EQ(LongestLengthText({0, 1.0, RunLengthLimit::Kind::UpTo, 12.349}, ","),
              "up to 12,34 m");
}

// From an exact result worked out already (the check's, say) the schedule is the one it
// works out itself, with its longest lengths, the heading and the bill of materials; only
// the point is not solved again. Beyond the nose as within the limits.
TEST(CableSchedule, FromAWorkedOutExactResultItIsTheSame) {
    Z9KModel heavy = ExampleBranchNetwork();
    heavy.slot(2).leistung_PA = 500.0;
    const struct {
        const char* name;
        Z9KModel model;
        Conditions conditions;
    } cases[] = {{"defaults", ExampleBranchNetwork(), Conditions{}},
                 {"other conditions", ExampleDenseNetwork(), Conditions{38.0, 30.0}},
                 {"beyond the nose", heavy, Conditions{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CableSchedule own = BuildCableSchedule(c.model, c.conditions, CableCatalog());
        const CableSchedule given = BuildCableSchedule(
            c.model, c.conditions, RunExactCheck(c.model, c.conditions), CableCatalog());
        EXPECT_EQ(given.solvable, own.solvable);
        EXPECT_EQ(given.headroom.limitFactor, own.headroom.limitFactor);
        EXPECT_EQ(ScheduleTabSeparated(given, ","), ScheduleTabSeparated(own, ","));
    }
}

TEST(CableSchedule, SaysWhyThereAreNoExactFigures) {
    struct Case {
        const char* name;
        Z9KModel model;
        Conditions conditions;
        const char* problem; // a part of it; empty: no problem, but no operating point
    };
    Z9KModel zero = ExampleBranchNetwork();
    zero.cell(2, 5).querschnitt = 0.0;
    Z9KModel heavy = ExampleBranchNetwork();
    heavy.slot(2).leistung_PA = 500.0;
    const Case cases[] = {
        {"a cross section of 0", zero, Conditions{}, "cell (row 3, column 6)"},
        {"conditions out of bounds",
         ExampleBranchNetwork(),
         {20.0, 20.0},
         "The worst-case conditions cannot be used: the lowest CCU output voltage 20 V"},
        {"beyond the nose", heavy, Conditions{}, ""},
        // On paper as well: E(U2) never comes down to 36 V (SolveBranch finds no U2).
        {"the branch example at 36.0 V and 70 \u00b0C", ExampleBranchNetwork(), {36.0, 70.0}, ""},
    };
    EXPECT_FALSE(SolveBranch(36.0, 70.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CableSchedule s = BuildCableSchedule(c.model, c.conditions, CableCatalog());
        EXPECT_FALSE(s.imax);
        ASSERT_EQ(s.rows.size(), 2u); // the runs are listed all the same
        EXPECT_FALSE(s.rows[1].currentA);
        EXPECT_FALSE(s.speakers[0].voltage);
        EXPECT_FALSE(s.speakers[0].verdict);
        EXPECT_FALSE(s.materials.empty());
        if (*c.problem != '\0') {
            EXPECT_FALSE(s.rows[0].longest) << "no figure rather than a wrong one";
            EXPECT_NE(s.problem.find(c.problem), std::string::npos) << s.problem;
            EXPECT_NE(ScheduleHeading(s).find(": none. " + s.problem), std::string::npos);
        } else {
            EXPECT_EQ(s.problem, "");
            EXPECT_FALSE(s.solvable);
            EXPECT_NE(ScheduleHeading(s).find(": no operating point, "), std::string::npos);
            // Not even a run of length 0 brings the other one within the limits.
            for (const ScheduleRow& row : s.rows) {
                ASSERT_TRUE(row.longest);
                EXPECT_EQ(row.longest->kind, RunLengthLimit::Kind::NoLength);
                EXPECT_EQ(LongestLengthText(*row.longest), "none");
            }
        }
    }
    // The run of cross section 0 has no resistance; the other keeps its own.
    Z9KModel m = ExampleBranchNetwork();
    m.cell(2, 5).querschnitt = 0.0;
    const CableSchedule s = BuildCableSchedule(m, Conditions{}, CableCatalog());
    EXPECT_FALSE(s.rows[1].resistanceOhm);
    EXPECT_TRUE(s.rows[0].resistanceOhm);
}

} // namespace
} // namespace z9k
