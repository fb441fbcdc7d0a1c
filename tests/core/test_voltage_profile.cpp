#include "model/Examples.h"
#include "model/VoltageProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace z9k {
namespace {

// A line cell of `metres` with a loop resistance of `ohms`: one conductor of 1 mm^2 and
// the resistivity that gives it.
void SetRun(Z9KModel& m, int row, int column, double metres, double ohms) {
    TLeitung& cell = m.cell(row, column);
    cell.typ = Leitung_Horizontal;
    cell.laenge = metres;
    cell.querschnitt = 1.0;
    cell.spezifisch = ohms / (2.0 * metres);
}

// Row `row` is a line of 0 m from column `from` to its loudspeaker.
void LineToSlot(Z9KModel& m, int row, int from) {
    for (int c = from; c < kColumns; ++c) {
        m.cell(row, c).typ = Leitung_Horizontal;
    }
}

// One load of 150 W behind 100 m of 2 ohm: U^2 - 40 U + 300 = 0, so 30 V and 5 A; the
// nose at 40^2 / (4 x 2 x 150) = 4/3, where the voltage is 20 V.
Z9KModel OneLine(double watts = 150.0) {
    Z9KModel m;
    SetRun(m, 0, 0, 100.0, 2.0);
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

// The trunk (0, 0): 100 m, 2 ohm; a junction at (0, 1). Slot 0 goes on through (0, 2),
// 50 m, 4 ohm, with 30 W; slot 1 turns down through the bend (1, 1) into (1, 2), 80 m,
// 2 ohm, with 60 W. With 1 A and 2 A the junction is at 40 - 2 x 3 = 34 V and both
// loudspeakers at 30 V: 30 W / 30 V = 1 A and 60 W / 30 V = 2 A.
Z9KModel Branch() {
    Z9KModel m;
    SetRun(m, 0, 0, 100.0, 2.0);
    m.cell(0, 1).typ = Abzweigung_Vertikal;
    SetRun(m, 0, 2, 50.0, 4.0);
    m.cell(1, 1).typ = Knick_Rechts;
    SetRun(m, 1, 2, 80.0, 2.0);
    LineToSlot(m, 1, 3);
    PlaceTestSpeaker(m, 0, 30.0);
    PlaceTestSpeaker(m, 1, 60.0);
    return m;
}

// Slot 2 reaches the trunk through a bend at (2, 2), a vertical line at (1, 2) and a
// junction at (0, 2); the trunk has two runs of 50 m and 1 ohm, row 2 one of 100 m and 2
// ohm at (2, 5). 64 W at 2 A: 40 - 2 - 2 = 36 V at the junction, 32 V at the end.
Z9KModel ThroughABend() {
    Z9KModel m;
    SetRun(m, 0, 0, 50.0, 1.0);
    SetRun(m, 0, 1, 50.0, 1.0);
    m.cell(0, 2).typ = Abzweigung_Vertikal;
    m.cell(1, 2).typ = Leitung_Vertikal;
    m.cell(2, 2).typ = Knick_Rechts;
    LineToSlot(m, 2, 3);
    SetRun(m, 2, 5, 100.0, 2.0);
    PlaceTestSpeaker(m, 2, 64.0);
    return m;
}

struct Expected {
    double distanceM;
    double voltage;
};

TEST(VoltageProfile, PointsAreTheWorkedFiguresAtEveryRunEnd) {
    const struct {
        const char* name;
        Z9KModel model;
        int slot;
        std::vector<Expected> points;
    } cases[] = {
        {"one line", OneLine(), 0, {{0, 40}, {100, 30}}},
        {"branch, straight on", Branch(), 0, {{0, 40}, {100, 34}, {150, 30}}},
        {"branch, down the bend", Branch(), 1, {{0, 40}, {100, 34}, {180, 30}}},
        {"through a bend", ThroughABend(), 2, {{0, 40}, {50, 38}, {100, 36}, {200, 32}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExactResult exact = ExactOperatingPoint(c.model);
        ASSERT_TRUE(exact.solvable);
        const VoltageProfile profile = DescribeVoltageProfile(c.model, {}, exact, nullptr);
        ASSERT_TRUE(profile.solvable);
        const SpeakerProfile* speaker = nullptr;
        for (const SpeakerProfile& s : profile.speakers) {
            if (s.slot == c.slot) {
                speaker = &s;
            }
        }
        ASSERT_NE(speaker, nullptr);
        EXPECT_TRUE(speaker->connected);
        ASSERT_EQ(speaker->points.size(), c.points.size());
        for (std::size_t n = 0; n < c.points.size(); ++n) {
            SCOPED_TRACE("point " + std::to_string(n));
            EXPECT_DOUBLE_EQ(speaker->points[n].distanceM, c.points[n].distanceM);
            EXPECT_NEAR(speaker->points[n].voltage, c.points[n].voltage, 1e-9);
        }
        // The loudspeaker's point is its exact figure itself, as the details show it.
        EXPECT_EQ(speaker->points.back().voltage, exact.slots[std::size_t(c.slot)].voltage);
        EXPECT_EQ(speaker->points.front().cell, -1);
    }
}

TEST(VoltageProfile, EachPointNamesTheRunItEnds) {
    const Z9KModel m = Branch();
    const VoltageProfile profile = DescribeVoltageProfile(m, {}, ExactOperatingPoint(m), nullptr);
    ASSERT_EQ(profile.speakers.size(), 2u);
    const SpeakerProfile& down = profile.speakers[1];
    ASSERT_EQ(down.points.size(), 3u);
    EXPECT_EQ(down.points[1].cell, CellIndex(0, 0));
    EXPECT_EQ(down.points[2].cell, CellIndex(1, 2));
}

TEST(VoltageProfile, StartsAtTheConditionsSupplyAndMarksTheEightPasses) {
    Z9KModel m = Branch();
    const Conditions worst{38.0, 30.0};
    const ExactResult exact = ExactOperatingPoint(m, worst);
    ASSERT_TRUE(exact.solvable);
    Z9KModel checked = m;
    const CheckResult eight = RunSystemCheck(checked);
    ASSERT_TRUE(eight.settled);
    const VoltageProfile profile = DescribeVoltageProfile(m, worst, exact, &eight);
    EXPECT_EQ(profile.supplyVoltage, 38.0);
    ASSERT_EQ(profile.speakers.size(), 2u);
    for (const SpeakerProfile& s : profile.speakers) {
        SCOPED_TRACE(s.slot);
        ASSERT_FALSE(s.points.empty());
        EXPECT_EQ(s.points.front().voltage, 38.0);
        EXPECT_EQ(s.points.back().voltage, exact.slots[std::size_t(s.slot)].voltage);
        ASSERT_TRUE(s.eightPasses);
        EXPECT_EQ(*s.eightPasses, eight.slots[std::size_t(s.slot)].voltage);
        // The eight passes run at 40.0 V and 20 °C, whatever the conditions.
        EXPECT_GT(*s.eightPasses, s.points.back().voltage);
    }
}

TEST(VoltageProfile, NoPathAndNoOperatingPointGiveNoPoints) {
    Z9KModel broken = Branch();
    broken.cell(1, 1).typ = Leer; // slot 1 loses its way to the trunk
    const VoltageProfile a =
        DescribeVoltageProfile(broken, {}, ExactOperatingPoint(broken), nullptr);
    ASSERT_EQ(a.speakers.size(), 2u);
    EXPECT_TRUE(a.speakers[0].connected);
    EXPECT_FALSE(a.speakers[0].points.empty());
    EXPECT_FALSE(a.speakers[1].connected);
    EXPECT_TRUE(a.speakers[1].points.empty());

    const Z9KModel heavy = OneLine(250.0); // beyond the nose at 200 W
    const VoltageProfile b = DescribeVoltageProfile(heavy, {}, ExactOperatingPoint(heavy), nullptr);
    EXPECT_FALSE(b.solvable);
    ASSERT_EQ(b.speakers.size(), 1u);
    EXPECT_TRUE(b.speakers[0].points.empty());
}

TEST(LoadCurve, PassesThroughTheOperatingPointAndEndsAtTheHeadroomsFactors) {
    const struct {
        const char* name;
        Z9KModel model;
    } cases[] = {
        {"one line, collapsing at 4/3", OneLine()},
        {"one line, up to 2.0", OneLine(80.0)},
        {"branch", Branch()},
        {"through a bend", ThroughABend()},
        {"dense", ExampleDenseNetwork()},
        {"branch telvar", ExampleBranchTelvar10()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExactResult exact = RunExactCheck(c.model);
        const LoadCurve curve = DescribeLoadCurve(c.model, {});
        ASSERT_GE(curve.points.size(), 2u);
        EXPECT_EQ(curve.headroom.collapseFactor, exact.headroom.collapseFactor);
        EXPECT_EQ(curve.headroom.limitFactor, exact.headroom.limitFactor);
        EXPECT_EQ(curve.points.front().factor, 0.0);

        ASSERT_TRUE(curve.planned);
        EXPECT_EQ(curve.planned->imax, exact.imax);
        double lowest = 1e9;
        for (const ExactSlot& s : exact.slots) {
            if (s.shown && s.connected) {
                lowest = std::min(lowest, s.voltage);
            }
        }
        ASSERT_TRUE(curve.planned->minVoltage);
        EXPECT_EQ(*curve.planned->minVoltage, lowest);

        const double collapse = *exact.headroom.collapseFactor;
        if (collapse <= kLoadCurveEnd) {
            ASSERT_TRUE(curve.collapse);
            EXPECT_EQ(curve.collapse->factor, collapse);
            EXPECT_EQ(curve.points.back().factor, collapse);
        } else {
            EXPECT_FALSE(curve.collapse);
            EXPECT_EQ(curve.points.back().factor, kLoadCurveEnd);
        }
        const double limit = *exact.headroom.limitFactor;
        if (limit <= curve.points.back().factor) {
            ASSERT_TRUE(curve.limit);
            EXPECT_EQ(curve.limit->factor, limit);
        }

        // Sampled at least every 0.02; on the stable branch the lowest voltage falls and
        // I(max) grows with every step.
        for (std::size_t n = 1; n < curve.points.size(); ++n) {
            SCOPED_TRACE("sample " + std::to_string(n));
            const LoadCurvePoint& a = curve.points[n - 1];
            const LoadCurvePoint& b = curve.points[n];
            EXPECT_GT(b.factor, a.factor);
            EXPECT_LE(b.factor - a.factor, kLoadCurveStep * (1.0 + 1e-12));
            ASSERT_TRUE(a.minVoltage && b.minVoltage);
            if (b.factor - a.factor > 1e-6) {
                EXPECT_LT(*b.minVoltage, *a.minVoltage);
                EXPECT_GT(b.imax, a.imax);
            } else {
                // Two marks a rounding apart (a limit reached right at the planned load).
                EXPECT_LE(*b.minVoltage, *a.minVoltage);
                EXPECT_GE(b.imax, a.imax);
            }
        }
    }
}

TEST(LoadCurve, MarksCarryTheWorkedFigures) {
    // 150 W behind 2 ohm collapses at 4/3 with 20 V and 10 A.
    const LoadCurve nose = DescribeLoadCurve(OneLine(), {});
    ASSERT_TRUE(nose.collapse);
    EXPECT_NEAR(nose.collapse->factor, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(*nose.collapse->minVoltage, 20.0, 1e-4);
    EXPECT_NEAR(nose.collapse->imax, 10.0, 1e-4);
    // 30 V and 5 A at 1: the limits are broken already, so the limit factor lies below 1,
    // where 32 V and 4 A are reached together (128 W of 150).
    EXPECT_NEAR(*nose.planned->minVoltage, 30.0, 1e-9);
    EXPECT_NEAR(nose.planned->imax, 5.0, 1e-9);
    ASSERT_TRUE(nose.limit);
    EXPECT_NEAR(nose.limit->factor, 128.0 / 150.0, 1e-9);
    EXPECT_NEAR(*nose.limit->minVoltage, 32.0, 1e-9);
    EXPECT_NEAR(nose.limit->imax, 4.0, 1e-9);

    // 80 W behind 2 ohm: the limits at 128 / 80 = 1.6; the nose at 2.5 lies beyond 2.0.
    const LoadCurve light = DescribeLoadCurve(OneLine(80.0), {});
    ASSERT_TRUE(light.limit);
    EXPECT_NEAR(light.limit->factor, 1.6, 1e-9);
    EXPECT_NEAR(*light.limit->minVoltage, 32.0, 1e-9);
    EXPECT_FALSE(light.collapse);
}

TEST(LoadCurve, BeyondTheNoseItEndsBeforeThePlannedLoad) {
    const Z9KModel heavy = OneLine(250.0); // the nose at 1600 / 2000 = 0.8
    const LoadCurve curve = DescribeLoadCurve(heavy, {});
    EXPECT_FALSE(curve.planned);
    ASSERT_TRUE(curve.collapse);
    EXPECT_NEAR(curve.collapse->factor, 0.8, 1e-12);
    EXPECT_EQ(curve.points.back().factor, curve.collapse->factor);
}

TEST(LoadCurve, UnderConditionsItIsTheHeadroomOfTheConditions) {
    const Z9KModel m = Branch();
    const Conditions worst{38.0, 40.0};
    const LoadCurve curve = DescribeLoadCurve(m, worst);
    EXPECT_EQ(curve.headroom.collapseFactor, ExactHeadroom(m, worst).collapseFactor);
    EXPECT_EQ(curve.headroom.limitFactor, ExactHeadroom(m, worst).limitFactor);
    ASSERT_TRUE(curve.planned);
    EXPECT_EQ(curve.planned->imax, ExactOperatingPoint(m, worst).imax);
}

TEST(LoadCurve, NoPowerDrawnGivesNoCurve) {
    Z9KModel m;
    EXPECT_TRUE(DescribeLoadCurve(m, {}).points.empty());
}

TEST(ProfilePictures, TheCheckErrorTakesThePicturesPlace) {
    Z9KModel m = OneLine();
    m.cell(0, 0).querschnitt = 0.0;
    const ProfilePictures pictures = DescribeProfilePictures(m);
    EXPECT_FALSE(pictures.error.empty());
    EXPECT_TRUE(pictures.profile.speakers.empty());
    EXPECT_TRUE(pictures.curve.points.empty());

    const ProfilePictures fine = DescribeProfilePictures(Branch());
    EXPECT_TRUE(fine.error.empty());
    EXPECT_EQ(fine.profile.speakers.size(), 2u);
}

} // namespace
} // namespace z9k
