// The rules of the check, each from its one home: verdicts and margins at their limits, a
// cell's loop resistance in both precisions, a slot's power, and the errors the eight
// passes and the exact solve share.
#include "model/CableData.h"
#include "model/CheckRules.h"
#include "model/ExactCheck.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace z9k {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kCopper = 0.0178;

double Below(double x) {
    return std::nextafter(x, -std::numeric_limits<double>::infinity());
}
double Above(double x) {
    return std::nextafter(x, std::numeric_limits<double>::infinity());
}

TEST(CheckRules, VerdictsAtTheirLimits) {
    struct Case {
        const char* what;
        bool got;
        bool within;
    };
    const Case cases[] = {
        // A current is red only above 4.0 A.
        {"4.0 A", CurrentWithinLimit(4.0), true},
        {"just above 4.0 A", CurrentWithinLimit(Above(4.0)), false},
        {"just below 4.0 A", CurrentWithinLimit(Below(4.0)), true},
        {"4.25 A", CurrentWithinLimit(4.25), false},
        {"0 A", CurrentWithinLimit(0.0), true},
        {"a negative current", CurrentWithinLimit(-1.0), true},
        {"a current that is not a number", CurrentWithinLimit(kNaN), true},
        // A voltage is red only below 32.0 V.
        {"32.0 V", VoltageWithinLimit(32.0), true},
        {"just below 32.0 V", VoltageWithinLimit(Below(32.0)), false},
        {"just above 32.0 V", VoltageWithinLimit(Above(32.0)), true},
        {"40.0 V", VoltageWithinLimit(40.0), true},
        {"0 V, a broken path", VoltageWithinLimit(0.0), false},
        {"a voltage that is not a number", VoltageWithinLimit(kNaN), false},
        // The passes settle up to a change of 0.2 V.
        {"a change of 0.2 V", Settled(0.2), true},
        {"a change just above 0.2 V", Settled(Above(0.2)), false},
        {"no change", Settled(0.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.within);
    }
}

TEST(CheckRules, MarginsHaveTheSignOfTheVerdict) {
    EXPECT_EQ(VoltageMargin(33.5), 1.5);
    EXPECT_EQ(VoltageMargin(32.0), 0.0);
    EXPECT_EQ(VoltageMargin(24.75), -7.25);
    EXPECT_EQ(CurrentMargin(4.25), -0.25);
    EXPECT_EQ(CurrentMargin(4.0), 0.0);
    EXPECT_EQ(CurrentMargin(0.5), 3.5);
    for (const double volts : {Below(32.0), 32.0, Above(32.0), 0.0, 31.917}) {
        SCOPED_TRACE(volts);
        EXPECT_EQ(VoltageMargin(volts) >= 0.0, VoltageWithinLimit(volts));
    }
    for (const double amps : {Below(4.0), 4.0, Above(4.0), 0.0, 4.25}) {
        SCOPED_TRACE(amps);
        EXPECT_EQ(CurrentMargin(amps) >= 0.0, CurrentWithinLimit(amps));
    }
}

TEST(CheckRules, LoopResistanceByHand) {
    struct Case {
        double laenge;
        double querschnitt;
        double ohm; // 2 x laenge x 0.0178 / querschnitt
    };
    const Case cases[] = {
        {100.0, 0.75, 3.56 / 0.75}, // 4.74667 ohm
        {100.0, 1.78, 2.0},         {75.0, 1.5, 1.78}, {0.0, 0.75, 0.0}, {250.0, 2.5, 3.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.laenge) + " m, " + std::to_string(c.querschnitt) + " mm2");
        for (const Precision p : {Precision::Double, Precision::Extended}) {
            const auto ohm = LoopResistance(c.laenge, kCopper, c.querschnitt, p);
            ASSERT_TRUE(ohm);
            EXPECT_NEAR(*ohm, c.ohm, 1e-14 * std::max(1.0, c.ohm));
        }
        TLeitung cell;
        cell.laenge = c.laenge;
        cell.querschnitt = c.querschnitt;
        EXPECT_EQ(CellResistance(cell, 0),
                  *LoopResistance(c.laenge, kCopper, c.querschnitt, Precision::Double));
    }
}

// 2 x 100 m x 0.0178 / 0.1 mm^2 is 35.6 ohm exactly; its nearest double is
// 0x1.1ccccccccccccp+5. The check's double steps round (2 x 100) x 0.0178 = 3.56 up on the
// way and land one step above; the dialog's extended steps reach the nearest double.
TEST(CheckRules, LoopResistanceInEachPrecision) {
    EXPECT_EQ(*LoopResistance(100.0, kCopper, 0.1, Precision::Double), 0x1.1cccccccccccdp+5);
    EXPECT_EQ(*LoopResistance(100.0, kCopper, 0.1, Precision::Extended), 0x1.1ccccccccccccp+5);
    // 2 x 123.45 m x 0.0178 / 0.36 mm^2 = 12.2078333...
    EXPECT_EQ(*LoopResistance(123.45, kCopper, 0.36, Precision::Double), 0x1.86a6921735ee5p+3);
    EXPECT_EQ(*LoopResistance(123.45, kCopper, 0.36, Precision::Extended), 0x1.86a6921735ee4p+3);
}

TEST(CheckRules, SlotPowerByHand) {
    struct Case {
        const char* what;
        double pa, gain, dsp, efficiency, level;
        double watts;
        double tolerance;
    };
    const Case cases[] = {
        {"20 W at 0 dB, sine", 20, 0, 0, 1, 0, 20.0, 0},
        {"signal processing and efficiency", 20, 0, 5, 0.5, 0, 50.0, 0},
        // (20 x 0.1 x 0.1 + 5) / 0.5
        {"-10 dB gain, -10 dB level", 20, -10, 5, 0.5, -10, 10.4, 1e-12},
        // 10^-0.3 = 0.5011872336; x 20
        {"-3 dB gain", 20, -3, 0, 1, 0, 10.023744673, 1e-8},
        // music: (40 x 10^-0.6 + 2) / 0.8, 10^-0.6 = 0.2511886432
        {"music", 40, 0, 2, 0.8, -6, 15.059432158, 1e-8},
        // speech: 10^-1.2 = 0.0630957344; (100 x 0.0630957344 + 3) / 0.83
        {"speech", 100, 0, 3, 0.83, -12, 11.216353548, 1e-8},
        {"no speaker", 0, 0, 0, 0.83, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKR_XX slot;
        slot.leistung_PA = c.pa;
        slot.gain = c.gain;
        slot.leitsung_DSP = c.dsp;
        slot.wirkungsgrad = c.efficiency;
        EXPECT_NEAR(SlotPower(slot, c.level, 0), c.watts, c.tolerance);
    }
}

std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const ArithmeticError& e) {
        return e.what();
    }
    return "no error";
}

// The eight passes and the exact solve set up the same resistances and powers, so the
// same network fails in both with the same message, naming the cell or the slot.
TEST(CheckRules, ChecksShareTheirErrors) {
    struct Case {
        const char* what;
        std::function<void(Z9KModel&)> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"zero cross section", [](Z9KModel& m) { m.cell(2, 3).querschnitt = 0.0; },
         "Division by zero in the system check: cell (row 3, column 4) has a cable cross "
         "section of 0 mm\u00b2."},
        {"resistance out of range",
         [](Z9KModel& m) {
             m.cell(1, 4).laenge = 1e300;
             m.cell(1, 4).querschnitt = 1e-20;
         },
         "Floating point overflow in the system check: the line resistance of cell (row 2, "
         "column 5) is out of range."},
        {"zero efficiency", [](Z9KModel& m) { m.slot(4).wirkungsgrad = 0.0; },
         "Division by zero in the system check: loudspeaker slot 5 has an efficiency of 0."},
        {"power out of range",
         [](Z9KModel& m) {
             m.slot(5).leistung_PA = 1.0;
             m.slot(5).gain = 4000.0; // 10^400
         },
         "Floating point overflow in the system check at loudspeaker slot 6."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Z9KModel model;
        c.spoil(model);
        Z9KModel passes = model;
        EXPECT_EQ(ErrorOf([&] { RunSystemCheck(passes); }), c.message);
        EXPECT_EQ(ErrorOf([&] { ExactOperatingPoint(model); }), c.message);
    }
}

TEST(CheckRules, OnlyValuesThatAreNotNumbersFailAtASlot) {
    EXPECT_NO_THROW(RequireFiniteAtSlot(std::numeric_limits<double>::max(), 0));
    EXPECT_NO_THROW(RequireFiniteAtSlot(-1e300, 0));
    EXPECT_EQ(ErrorOf([] { RequireFiniteAtSlot(kNaN, 2); }),
              "Floating point overflow in the system check at loudspeaker slot 3.");
    EXPECT_EQ(ErrorOf([] { RequireFiniteAtSlot(-std::numeric_limits<double>::infinity(), 1); }),
              "Floating point overflow in the system check at loudspeaker slot 2.");
}

} // namespace
} // namespace z9k
