// The worst-case conditions: their bounds, the resistance at a temperature, the exact
// operating point and headroom under them against closed forms, the defaults bit for bit
// as the exact check gave them before it took conditions, and the eight passes that
// never use them.
#include "ExactFigures.h"
#include "model/Conditions.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace z9k {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Conditions, BoundsAndTheirMessages) {
    struct Case {
        double supply;
        double temperature;
        const char* problem; // nullptr: usable
    };
    const Case cases[] = {
        {40.0, 20.0, nullptr},
        {24.0, -40.0, nullptr}, // every bound itself is inside
        {60.0, 120.0, nullptr},
        {23.99, 20.0, "the lowest CCU output voltage 23.99 V lies outside 24.0 to 60.0 V"},
        {60.01, 20.0, "the lowest CCU output voltage 60.01 V lies outside 24.0 to 60.0 V"},
        {kNaN, 20.0, "the lowest CCU output voltage nan V lies outside 24.0 to 60.0 V"},
        {40.0, -40.1,
         "the conductor temperature -40.1 \u00b0C lies outside -40.0 to 120.0 \u00b0C"},
        {40.0, 120.5,
         "the conductor temperature 120.5 \u00b0C lies outside -40.0 to 120.0 \u00b0C"},
        {40.0, kInf, "the conductor temperature inf \u00b0C lies outside -40.0 to 120.0 \u00b0C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.supply) + " V, " + std::to_string(c.temperature) + " C");
        const Conditions conditions{c.supply, c.temperature};
        const auto problem = ConditionsProblem(conditions);
        if (c.problem == nullptr) {
            EXPECT_FALSE(problem) << *problem;
            EXPECT_NO_THROW(RequireUsable(conditions));
            EXPECT_NO_THROW(RunExactCheck(ExampleBranchNetwork(), conditions));
        } else {
            ASSERT_TRUE(problem);
            EXPECT_EQ(*problem, c.problem);
            EXPECT_THROW(RequireUsable(conditions), ConditionsError);
            // The exact check refuses them before it works anything out.
            EXPECT_THROW(RunExactCheck(ExampleBranchNetwork(), conditions), ConditionsError);
            EXPECT_THROW(ExactOperatingPoint(ExampleBranchNetwork(), conditions), ConditionsError);
            EXPECT_THROW(ExactHeadroom(ExampleBranchNetwork(), conditions), ConditionsError);
        }
    }
}

TEST(Conditions, ResistanceGrowsWithTheCopperCoefficient) {
    struct Case {
        double temperature;
        double factor; // 1 + 0.00393 * (T - 20), by hand
    };
    for (const Case& c : {Case{20.0, 1.0}, Case{70.0, 1.1965}, Case{-40.0, 0.7642},
                          Case{120.0, 1.393}, Case{0.0, 0.9214}}) {
        SCOPED_TRACE(c.temperature);
        EXPECT_NEAR(ResistanceFactor({40.0, c.temperature}), c.factor, 1e-15);
    }
    EXPECT_EQ(ResistanceFactor(Conditions{}), 1.0); // exactly: the default changes nothing

    // 100 m of 0.75 mm² at 0.0178: 2 * 100 * 0.0178 / 0.75 = 4.74667 ohm at 20 °C, and
    // 5.67939 ohm at 70 °C.
    TLeitung run;
    run.typ = Leitung_Horizontal;
    run.laenge = 100.0;
    EXPECT_EQ(CellResistanceUnder(run, 0, Conditions{}), CellResistance(run, 0));
    EXPECT_NEAR(CellResistanceUnder(run, 0, {36.0, 70.0}), 5.679387, 5e-6);
    // The check's own errors, naming the cell.
    run.querschnitt = 0.0;
    try {
        CellResistanceUnder(run, 12, {36.0, 70.0});
        FAIL() << "no error for a cross section of 0";
    } catch (const ArithmeticError& e) {
        EXPECT_NE(std::string(e.what()).find("cell (row 2, column 4)"), std::string::npos)
            << e.what();
    }
}

TEST(Conditions, Texts) {
    EXPECT_EQ(ConditionsText(Conditions{}),
              "lowest CCU output voltage 40.0 V, conductors at 20 \u00b0C");
    EXPECT_EQ(ConditionsText({36.25, 70.5}, ","),
              "lowest CCU output voltage 36,25 V, conductors at 70,5 \u00b0C");
    EXPECT_EQ(TemperatureText(-5.0), "-5 \u00b0C");
    EXPECT_EQ(SupplyText(24.0), "24.0 V");
}

// One load of P behind one run of resistance R (at 20 °C) from a supply E, the resistance
// at temperature T: R_T = R (1 + 0.00393 (T - 20)) and
//   U = (E + sqrt(E^2 - 4 R_T P)) / 2, I = P / U, drop = I R_T,
// the nose at lambda = E^2 / (4 R_T P), the voltage limit where U = 32 V:
// lambda = (E - 32) 32 / (R_T P), the current limit where I = 4 A: lambda = 4 (E - 4 R_T) / P,
// only on the upper branch (E - 4 R_T >= E / 2).
TEST(ExactUnderConditions, OneLoadBehindOneRunClosedForm) {
    struct Case {
        double supply;
        double temperature;
        double laenge;
        double watts;
    };
    const Case cases[] = {
        {36.0, 70.0, 100.0, 20.0},  {40.0, 20.0, 100.0, 20.0}, {60.0, 120.0, 300.0, 40.0},
        {30.0, -40.0, 50.0, 10.0},  // below 32 V even unloaded: no load keeps the limit
        {40.0, -40.0, 10.0, 150.0}, // short and cold: the current limit comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.supply) + " V, " + std::to_string(c.temperature) + " C");
        Z9KModel m;
        m.cell(0, 0).laenge = c.laenge;
        PlaceTestSpeaker(m, 0, c.watts);
        const double e = c.supply;
        const double r = 2.0 * c.laenge * 0.0178 / 0.75 * (1.0 + 0.00393 * (c.temperature - 20.0));
        const double p = c.watts;
        const double u = (e + std::sqrt(e * e - 4.0 * r * p)) / 2.0;
        const double i = p / u;

        const ExactResult x = RunExactCheck(m, {c.supply, c.temperature});
        ASSERT_TRUE(x.solvable);
        EXPECT_NEAR(x.slots[0].voltage, u, 1e-12 * e);
        EXPECT_NEAR(x.slots[0].current, i, 1e-12);
        EXPECT_NEAR(x.imax, i, 1e-12);
        EXPECT_NEAR(x.cells[0].drop, i * r, 1e-11);
        EXPECT_EQ(x.slots[0].ok, u >= 32.0);

        const double nose = e * e / (4.0 * r * p);
        const double voltageLimit = e >= 32.0 ? (e - 32.0) * 32.0 / (r * p) : 0.0;
        const double currentLimit = e - 4.0 * r >= e / 2.0
                                        ? 4.0 * (e - 4.0 * r) / p
                                        : std::numeric_limits<double>::infinity();
        const double limit = std::min({nose, voltageLimit, currentLimit});
        ASSERT_TRUE(x.headroom.collapseFactor && x.headroom.limitFactor);
        EXPECT_NEAR(*x.headroom.collapseFactor, nose, 1e-9 * nose);
        EXPECT_NEAR(*x.headroom.limitFactor, limit, 1e-9 * std::max(limit, 1.0));
    }
}

// The case of the issue, worked on paper: 20 W behind 100 m of 0.75 mm² at 36.0 V and
// 70 °C. R = 4.74667 ohm * 1.1965 = 5.67939 ohm; E^2 - 4 R P = 1296 - 454.351 = 841.649,
// whose root is 29.0112; U = (36 + 29.0112) / 2 = 32.5056 V; I = 20 / 32.5056 = 0.61528 A;
// drop = 3.4944 V. At 40.0 V and 20 °C the same load had 37.466 V.
TEST(ExactUnderConditions, WorkedByHand) {
    Z9KModel m;
    m.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(m, 0, 20.0);
    const ExactResult x = ExactOperatingPoint(m, {36.0, 70.0});
    ASSERT_TRUE(x.solvable);
    EXPECT_NEAR(x.slots[0].voltage, 32.5056, 5e-5);
    EXPECT_NEAR(x.imax, 0.61528, 5e-6);
    EXPECT_NEAR(x.cells[0].drop, 3.4944, 5e-5);
    EXPECT_TRUE(x.slots[0].ok);
    EXPECT_FALSE(x.headroom.collapseFactor); // ExactOperatingPoint leaves it empty
    EXPECT_NEAR(ExactOperatingPoint(m).slots[0].voltage, 37.466, 5e-4);
    // The headroom alone is that of RunExactCheck.
    const Headroom h = ExactHeadroom(m, {36.0, 70.0});
    EXPECT_EQ(h.collapseFactor, RunExactCheck(m, {36.0, 70.0}).headroom.collapseFactor);
    EXPECT_EQ(h.limitFactor, RunExactCheck(m, {36.0, 70.0}).headroom.limitFactor);
}

// A lower supply and a warmer line only take voltage away and add current, in every
// network.
TEST(ExactUnderConditions, WorseConditionsGiveLowerVoltagesAndMoreCurrent) {
    for (const auto& [name, model] : exact_figures::Networks()) {
        SCOPED_TRACE(name);
        const ExactResult base = RunExactCheck(model);
        const ExactResult worse = RunExactCheck(model, {38.0, 50.0});
        if (!base.solvable || !worse.solvable || name.find("negative") != std::string::npos) {
            continue;
        }
        EXPECT_GE(worse.imax, base.imax);
        for (int k = 0; k < kSlotCount; ++k) {
            if (base.slots[std::size_t(k)].connected) {
                EXPECT_LT(worse.slots[std::size_t(k)].voltage, base.slots[std::size_t(k)].voltage)
                    << "slot " << k;
            }
        }
    }
}

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// data/exact-defaults.txt holds every double of the exact results of these networks as
// the exact check gave them before it took conditions. Without conditions and with the
// defaults, every one is the same to the last bit.
TEST(ExactUnderConditions, DefaultsGiveTheFiguresOfBeforeBitForBit) {
    const std::string before = ReadText(Z9K_TEST_DATA_DIR "/exact-defaults.txt");
    ASSERT_FALSE(before.empty());
    std::string without;
    std::string defaults;
    std::string split;
    for (const auto& [name, model] : exact_figures::Networks()) {
        without += "network " + name + "\n" + exact_figures::Figures(RunExactCheck(model));
        defaults += "network " + name + "\n" +
                    exact_figures::Figures(RunExactCheck(model, Conditions{40.0, 20.0}));
        ExactResult parts = ExactOperatingPoint(model, Conditions{});
        parts.headroom = ExactHeadroom(model, Conditions{});
        split += "network " + name + "\n" + exact_figures::Figures(parts);
    }
    EXPECT_EQ(without, before);
    EXPECT_EQ(defaults, before);
    EXPECT_EQ(split, before);
}

// The eight passes never use the conditions, not even the model's own.
TEST(ExactUnderConditions, EightPassesIgnoreTheConditions) {
    Z9KModel plain = ExampleBranchTelvar10();
    Z9KModel worst = plain;
    worst.WorstCase = {30.0, 90.0};
    const CheckResult a = RunSystemCheck(plain);
    const CheckResult b = RunSystemCheck(worst);
    EXPECT_EQ(a.imax, b.imax);
    EXPECT_EQ(a.measure, b.measure);
    for (int k = 0; k < kSlotCount; ++k) {
        EXPECT_EQ(a.slots[std::size_t(k)].voltage, b.slots[std::size_t(k)].voltage);
    }
    // The computed fields of the model alike; only the conditions differ.
    worst.WorstCase = plain.WorstCase;
    EXPECT_EQ(plain, worst);
    // Nor does the exact check consult them unless it is given them.
    Z9KModel stored = ExampleBranchTelvar10();
    stored.WorstCase = {30.0, 90.0};
    EXPECT_EQ(exact_figures::Figures(RunExactCheck(stored)),
              exact_figures::Figures(RunExactCheck(ExampleBranchTelvar10())));
}

TEST(ModelConditions, PartOfTheModelAndResetWithTheNetwork) {
    Z9KModel m;
    EXPECT_TRUE(IsDefault(m.WorstCase));
    Z9KModel changed = m;
    changed.WorstCase.temperature = 70.0;
    EXPECT_NE(m, changed); // an undo step and the unsaved mark see the change
    changed.ProjektDatei = "hall.z9k";
    changed.ClearScreen();
    EXPECT_TRUE(IsDefault(changed.WorstCase));
    EXPECT_EQ(changed.ProjektDatei, "hall.z9k");
}

} // namespace
} // namespace z9k
