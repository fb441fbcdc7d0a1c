#include "LimitNetworks.h"
#include "model/CheckDetails.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace z9k {
namespace {

constexpr double kE = kCcuVoltage;

Z9KModel SingleSpeaker(double watts, double trunkMetres) {
    Z9KModel m;
    m.cell(0, 0).laenge = trunkMetres;
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

double LoopResistance(const TLeitung& cell) {
    return 2.0 * cell.laenge * cell.spezifisch / cell.querschnitt;
}

// Row 1 joins the trunk through a bend at (1, 1) and a junction at (0, 1), so slots 0
// and 1 share cell (0, 0); slot 0 has `rowMetres` more of its own in cell (0, 2).
Z9KModel HeavyTrunkAndBranch(double trunkMetres, double rowMetres, double heavyWatts) {
    Z9KModel m = SingleSpeaker(heavyWatts, trunkMetres);
    m.cell(0, 1).typ = Abzweigung_Vertikal;
    m.cell(0, 2).laenge = rowMetres;
    m.cell(1, 1).typ = Knick_Rechts;
    for (int c = 2; c < kColumns; ++c) {
        m.cell(1, c).typ = Leitung_Horizontal;
    }
    PlaceTestSpeaker(m, 1, 10);
    return m;
}

// Every slot's power scaled by `factor`: the amplifier and the DSP power both.
Z9KModel Scaled(Z9KModel m, double factor) {
    for (TKR_XX& s : m.LautsprecherListe) {
        s.leistung_PA *= factor;
        s.leitsung_DSP *= factor;
    }
    return m;
}

// One pass of the check's equations from the given slot voltages, written from the walk
// rules: each slot's current from its power and voltage, every cell on its path carries
// it, each slot's voltage is 40 V less the drops of the line cells on its path, 0 V on a
// broken path.
struct Pass {
    std::array<double, kSlotCount> voltage{};
    std::array<double, kCellCount> current{};
    std::array<double, kCellCount> drop{};
};

Pass OnePass(const Z9KModel& m, const std::array<double, kSlotCount>& voltage) {
    Pass out;
    const double profile = std::pow(10.0, m.ProfilPegel / 10.0);
    std::array<SlotPath, kSlotCount> paths;
    for (int k = 0; k < kSlotCount; ++k) {
        paths[std::size_t(k)] = WalkSlotPath(m, k);
        const TKR_XX& s = m.LautsprecherListe[std::size_t(k)];
        const double power =
            (s.leistung_PA * std::pow(10.0, s.gain / 10.0) * profile + s.leitsung_DSP) /
            s.wirkungsgrad;
        const double u = voltage[std::size_t(k)];
        const double current = u != 0.0 ? power / u : 0.0;
        const SlotPath& path = paths[std::size_t(k)];
        for (int n = 0; n < path.length; ++n) {
            out.current[std::size_t(path.cells[std::size_t(n)])] += current;
        }
    }
    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& cell = m.LeitungsNetz[std::size_t(i)];
        out.drop[std::size_t(i)] = cell.typ == Leitung_Horizontal
                                       ? out.current[std::size_t(i)] * LoopResistance(cell)
                                       : 0.0;
    }
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotPath& path = paths[std::size_t(k)];
        double u = kE;
        for (int n = 0; n < path.length; ++n) {
            u -= out.drop[std::size_t(path.cells[std::size_t(n)])];
        }
        out.voltage[std::size_t(k)] = path.broken ? 0.0 : u;
    }
    return out;
}

std::array<double, kSlotCount> Voltages(const ExactResult& r) {
    std::array<double, kSlotCount> u{};
    for (int k = 0; k < kSlotCount; ++k) {
        u[std::size_t(k)] =
            r.slots[std::size_t(k)].connected ? r.slots[std::size_t(k)].voltage : 0.0;
    }
    return u;
}

// The lowest margin of the judged values: 4.0 A less I(max), each shown slot's voltage
// less 32.0 V.
double LowestMargin(const ExactResult& r) {
    double lowest = kMaxCurrent - r.imax;
    for (const ExactSlot& s : r.slots) {
        if (s.shown) {
            lowest = std::min(lowest, s.connected ? s.voltage - kMinVoltage : -kMinVoltage);
        }
    }
    return lowest;
}

// A dense network with lengths and powers of its own, the same every run.
Z9KModel DenseVariant(unsigned seed) {
    Z9KModel m = ExampleDenseNetwork();
    unsigned state = seed * 2654435761u + 12345u;
    auto next = [&state](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * double(state >> 8) / double(1u << 24);
    };
    for (TLeitung& cell : m.LeitungsNetz) {
        if (cell.typ == Leitung_Horizontal) {
            cell.laenge = next(0.0, 25.0);
        }
    }
    for (int k = 0; k < kSlotCount; ++k) {
        PlaceTestSpeaker(m, k, next(2.0, 30.0));
    }
    return m;
}

struct Network {
    std::string name;
    std::function<Z9KModel()> make;
};

// Networks that have an operating point, from the simple to the odd.
std::vector<Network> SolvableNetworks() {
    std::vector<Network> networks = {
        {"20 W behind 100 m", [] { return SingleSpeaker(20, 100); }},
        {"80 W behind 100 m", [] { return SingleSpeaker(80, 100); }},
        {"84 W behind 100 m, which the passes call unsettled",
         [] { return SingleSpeaker(84, 100); }},
        {"branch network", [] { return ExampleBranchNetwork(); }},
        {"dense network", [] { return ExampleDenseNetwork(); }},
        {"heavy slot sharing the trunk", [] { return HeavyTrunkAndBranch(34, 40, 108); }},
        {"vertical lead removed: slot 2 broken",
         [] {
             Z9KModel m = ExampleBranchNetwork();
             m.cell(1, 4).typ = Leer;
             return m;
         }},
        {"lower row ending at the left edge with 50 m",
         [] {
             Z9KModel m = SingleSpeaker(20, 100);
             for (int c = 0; c < kColumns; ++c) {
                 m.cell(3, c).typ = Leitung_Horizontal;
             }
             m.cell(3, 2).laenge = 50;
             PlaceTestSpeaker(m, 3, 30);
             return m;
         }},
        {"slot without speaker drawing power, speech, DSP and gain",
         [] {
             Z9KModel m = HeavyTrunkAndBranch(30, 20, 40);
             m.LautsprecherListe[0].typ = 0;
             m.LautsprecherListe[1].leitsung_DSP = 5;
             m.LautsprecherListe[1].gain = 3;
             m.LautsprecherListe[1].wirkungsgrad = 0.83;
             m.SelectContentTypeButton(Speech);
             return m;
         }},
        {"negative kind passing to the left with a length",
         [] {
             Z9KModel m = ExampleBranchNetwork();
             m.cell(0, 4).typ = -1;
             m.cell(0, 4).laenge = 50;
             return m;
         }},
        {"a slot feeding power back (negative DSP power)",
         [] {
             Z9KModel m = HeavyTrunkAndBranch(30, 20, 40);
             m.LautsprecherListe[1].leitsung_DSP = -25;
             return m;
         }},
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        networks.push_back(
            {"dense variant " + std::to_string(seed), [seed] { return DenseVariant(seed); }});
    }
    return networks;
}

TEST(ExactCheck, OneLoadBehindOneRunMatchesTheClosedForm) {
    struct Case {
        double watts;
        double metres;
    };
    const Case cases[] = {{20, 100}, {80, 100}, {84, 100}, {99.5, 80}, {5, 300}, {150, 10}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.watts) + " W behind " + std::to_string(c.metres) + " m");
        const Z9KModel m = SingleSpeaker(c.watts, c.metres);
        const double r = LoopResistance(m.cell(0, 0));
        const double rp = r * c.watts;
        const double u = (kE + std::sqrt(kE * kE - 4.0 * rp)) / 2.0;
        const ExactResult exact = RunExactCheck(m);
        ASSERT_TRUE(exact.solvable);
        EXPECT_NEAR(exact.slots[0].voltage, u, 1e-12 * kE);
        EXPECT_NEAR(exact.slots[0].current, c.watts / u, 1e-12);
        EXPECT_NEAR(exact.imax, c.watts / u, 1e-12);
        EXPECT_NEAR(exact.cells[0].drop, r * c.watts / u, 1e-11);
        // The rest of row 0 carries the same current without a drop; row 1 nothing.
        EXPECT_NEAR(exact.cells[8].current, c.watts / u, 1e-12);
        EXPECT_EQ(exact.cells[8].drop, 0.0);
        EXPECT_EQ(exact.cells[std::size_t(CellIndex(1, 8))].current, 0.0);
        ASSERT_TRUE(exact.headroom.collapseFactor);
        const double collapse = kE * kE / (4.0 * rp);
        EXPECT_NEAR(*exact.headroom.collapseFactor, collapse, 1e-9 * collapse);
        // The voltage reaches 32.0 V where lambda R P = U (E - U); I(max) reaches 4.0 A at
        // U = E - 4 R, on this branch only while that is above the nose at E / 2.
        const double forVoltage = kMinVoltage * (kE - kMinVoltage) / rp;
        const double forCurrent = kE - r * kMaxCurrent >= kE / 2.0
                                      ? kMaxCurrent * (kE - r * kMaxCurrent) / c.watts
                                      : std::numeric_limits<double>::infinity();
        const double limit = std::min({forVoltage, forCurrent, collapse});
        ASSERT_TRUE(exact.headroom.limitFactor);
        EXPECT_NEAR(*exact.headroom.limitFactor, limit, 1e-9 * limit);
    }
}

TEST(ExactCheck, LoadRightAtTheNose) {
    // 2 x 100 m x 0.02 / 1 mm^2 = 4 ohm; 100 W make E^2 = 4 R P exactly.
    Z9KModel m = SingleSpeaker(100, 100);
    m.cell(0, 0).querschnitt = 1.0;
    m.cell(0, 0).spezifisch = 0.02;
    const double r = LoopResistance(m.cell(0, 0));
    m.LautsprecherListe[0].leistung_PA = kE * kE / (4.0 * r);
    const ExactResult exact = RunExactCheck(m);
    ASSERT_TRUE(exact.solvable);
    // A double root: only half the digits can be had.
    EXPECT_NEAR(exact.slots[0].voltage, kE / 2.0, 1e-5);
    ASSERT_TRUE(exact.headroom.collapseFactor);
    EXPECT_NEAR(*exact.headroom.collapseFactor, 1.0, 1e-9);
    // Beyond the nose: no operating point, and no numbers.
    const ExactResult beyond = ExactOperatingPoint(Scaled(m, 1.0 + 1e-6));
    EXPECT_FALSE(beyond.solvable);
    EXPECT_EQ(beyond.imax, 0.0);
    EXPECT_EQ(beyond.slots[0].voltage, 0.0);
}

TEST(ExactCheck, NetworkWithoutLoad) {
    const ExactResult exact = RunExactCheck(Z9KModel{});
    ASSERT_TRUE(exact.solvable);
    EXPECT_EQ(exact.imax, 0.0);
    EXPECT_TRUE(exact.imaxOk);
    // Row 0 is complete at start; the other rows start with an empty cell.
    EXPECT_TRUE(exact.slots[0].connected);
    EXPECT_EQ(exact.slots[0].voltage, kE);
    for (int k = 1; k < kSlotCount; ++k) {
        EXPECT_FALSE(exact.slots[std::size_t(k)].connected) << k;
    }
    for (const ExactCell& c : exact.cells) {
        EXPECT_EQ(c.current, 0.0);
        EXPECT_EQ(c.drop, 0.0);
    }
    EXPECT_FALSE(exact.headroom.collapseFactor);
    EXPECT_FALSE(exact.headroom.limitFactor);
    EXPECT_TRUE(ExactWithinLimits(exact));
}

TEST(ExactCheck, OneMorePassMovesNothing) {
    for (const Network& n : SolvableNetworks()) {
        SCOPED_TRACE(n.name);
        const Z9KModel m = n.make();
        const ExactResult exact = ExactOperatingPoint(m);
        ASSERT_TRUE(exact.solvable);
        const Pass pass = OnePass(m, Voltages(exact));
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_NEAR(pass.voltage[std::size_t(k)], Voltages(exact)[std::size_t(k)], 1e-9)
                << "slot " << k;
        }
        for (int i = 0; i < kCellCount; ++i) {
            EXPECT_NEAR(pass.current[std::size_t(i)], exact.cells[std::size_t(i)].current, 1e-9)
                << CellName(i);
            EXPECT_NEAR(pass.drop[std::size_t(i)], exact.cells[std::size_t(i)].drop, 1e-9)
                << CellName(i);
        }
        EXPECT_EQ(exact.imax, exact.cells[0].current);
    }
}

// The passes from 40.0 V, run long enough, settle on the point reached from the unloaded
// network; the solver must pick that one of the two solutions.
TEST(ExactCheck, ManyPassesFromTheCcuVoltageEndOnTheSamePoint) {
    for (const Network& n : SolvableNetworks()) {
        SCOPED_TRACE(n.name);
        const Z9KModel m = n.make();
        if (n.name.find("84 W") != std::string::npos) {
            continue; // too close to the nose for passes to get there in reasonable time
        }
        std::array<double, kSlotCount> u;
        u.fill(kE);
        for (int i = 0; i < 3000; ++i) {
            u = OnePass(m, u).voltage;
        }
        const ExactResult exact = ExactOperatingPoint(m);
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_NEAR(Voltages(exact)[std::size_t(k)], u[std::size_t(k)], 1e-9) << k;
        }
    }
}

TEST(ExactCheck, FactorsMeetTheirDefinitions) {
    std::vector<Network> networks = SolvableNetworks();
    networks.push_back({"170 W without cable", [] { return SingleSpeaker(170, 0); }});
    for (const Network& n : networks) {
        SCOPED_TRACE(n.name);
        const Z9KModel m = n.make();
        const Headroom h = ExactHeadroom(m);
        ASSERT_TRUE(h.collapseFactor);
        ASSERT_TRUE(h.limitFactor);
        const double collapse = *h.collapseFactor;
        const double limit = *h.limitFactor;
        EXPECT_LE(limit, collapse);
        if (std::isfinite(collapse)) {
            EXPECT_TRUE(ExactOperatingPoint(Scaled(m, collapse * (1 - 1e-6))).solvable);
            EXPECT_FALSE(ExactOperatingPoint(Scaled(m, collapse * (1 + 1e-6))).solvable);
            EXPECT_FALSE(ExactOperatingPoint(Scaled(m, collapse * (1 + 1e-9))).solvable);
            EXPECT_TRUE(ExactOperatingPoint(Scaled(m, collapse * (1 - 1e-9))).solvable);
        } else {
            EXPECT_TRUE(ExactOperatingPoint(Scaled(m, 1e6)).solvable);
        }
        if (limit == 0.0) {
            // Only a speaker without a path to the CCU gives no room at all.
            const ExactResult today = ExactOperatingPoint(m);
            EXPECT_TRUE(std::any_of(today.slots.begin(), today.slots.end(),
                                    [](const ExactSlot& s) { return s.shown && !s.connected; }));
            continue;
        }
        const ExactResult atLimit = ExactOperatingPoint(Scaled(m, limit));
        ASSERT_TRUE(atLimit.solvable);
        if (limit < collapse) {
            EXPECT_NEAR(LowestMargin(atLimit), 0.0, 1e-6); // the binding limit is met
            const ExactResult beyond = ExactOperatingPoint(Scaled(m, limit * (1 + 1e-9)));
            EXPECT_TRUE(!beyond.solvable || LowestMargin(beyond) < 0.0);
        } else {
            EXPECT_GE(LowestMargin(atLimit), -1e-6); // no limit binds before the nose
        }
        // Whether today's load is within limits agrees with the factor.
        const ExactResult today = ExactOperatingPoint(m);
        if (std::fabs(limit - 1.0) > 1e-6) {
            EXPECT_EQ(ExactWithinLimits(today), limit > 1.0);
        }
    }
}

TEST(ExactCheck, FactorsOfNetworksWithoutFiniteLimits) {
    // No resistance anywhere: the line never collapses, and I(max) binds at 4.0 A.
    const Headroom noCable = ExactHeadroom(SingleSpeaker(20, 0));
    ASSERT_TRUE(noCable.collapseFactor);
    EXPECT_TRUE(std::isinf(*noCable.collapseFactor));
    ASSERT_TRUE(noCable.limitFactor);
    EXPECT_NEAR(*noCable.limitFactor, kMaxCurrent * kE / 20.0, 1e-12);
    // A lower row ending at the left edge with no length: nothing ever binds.
    Z9KModel lower;
    for (int c = 0; c < kColumns; ++c) {
        lower.cell(3, c).typ = Leitung_Horizontal;
    }
    PlaceTestSpeaker(lower, 3, 20);
    const Headroom h = ExactHeadroom(lower);
    ASSERT_TRUE(h.collapseFactor && h.limitFactor);
    EXPECT_TRUE(std::isinf(*h.collapseFactor));
    EXPECT_TRUE(std::isinf(*h.limitFactor));
    // A speaker on a broken path is out of limits at any load.
    Z9KModel broken = ExampleBranchNetwork();
    broken.cell(1, 4).typ = Leer;
    const Headroom b = ExactHeadroom(broken);
    ASSERT_TRUE(b.limitFactor);
    EXPECT_EQ(*b.limitFactor, 0.0);
    // Only a broken slot has power: the network draws none.
    Z9KModel onlyBroken = broken;
    onlyBroken.LautsprecherListe[0].leistung_PA = 0;
    const Headroom none = ExactHeadroom(onlyBroken);
    EXPECT_FALSE(none.collapseFactor);
    EXPECT_FALSE(none.limitFactor);
}

TEST(ExactCheck, BlackInTheEighthPassButBelowTheLimitExactly) {
    const Z9KModel m = HeavyTrunkAndBranch(34, 40, 108);
    Z9KModel forCheck = m;
    const CheckResult eight = RunSystemCheck(forCheck);
    ASSERT_TRUE(eight.settled);
    ASSERT_TRUE(eight.slots[1].ok);
    EXPECT_GE(eight.slots[1].voltage, 32.0);
    const ExactResult exact = RunExactCheck(m);
    ASSERT_TRUE(exact.solvable);
    EXPECT_LT(exact.slots[1].voltage, 32.0);
    EXPECT_FALSE(exact.slots[1].ok);
    EXPECT_TRUE(ExactDiffers(eight, exact));
    EXPECT_FALSE(ExactWithinLimits(exact));
    // The passes approach from above, so they show more than the exact point.
    EXPECT_GT(eight.slots[0].voltage, exact.slots[0].voltage);
}

TEST(ExactCheck, DiffersOnlyWhereAVerdictChanges) {
    struct Case {
        const char* name;
        std::function<Z9KModel()> make;
        bool differs;
    };
    const Case cases[] = {
        {"20 W behind 100 m", [] { return SingleSpeaker(20, 100); }, false},
        {"80 W: red either way", [] { return SingleSpeaker(80, 100); }, false},
        {"84 W: unsettled passes, exact point exists", [] { return SingleSpeaker(84, 100); }, true},
        {"85 W: unsettled passes, no exact point", [] { return SingleSpeaker(85, 100); }, false},
        {"branch network", [] { return ExampleBranchNetwork(); }, false},
        // I(max) alone: 3.994 A black after eight passes, 4.027 A red exactly (the closed
        // form with R = 2 x 80 m x 0.0178 / 0.75 mm^2); the voltage is red either way.
        {"99.5 W behind 80 m: only I(max) changes its verdict",
         [] { return SingleSpeaker(99.5, 80); }, true},
        {"160 W without cable: exactly 4.0 A either way", [] { return SingleSpeaker(160, 0); },
         false},
        {"exactly 32.0 V either way", [] { return test::VoltageExactlyAtItsLimit(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Z9KModel m = c.make();
        const ExactResult exact = ExactOperatingPoint(m);
        EXPECT_EQ(ExactDiffers(RunSystemCheck(m), exact), c.differs);
    }
    EXPECT_FALSE(ExactOperatingPoint(SingleSpeaker(85, 100)).solvable);
}

// A value on the limit itself keeps it: exactly 4.0 A and exactly 32.0 V are within.
TEST(ExactCheck, ValuesExactlyOnTheLimitsAreWithin) {
    const ExactResult current = ExactOperatingPoint(SingleSpeaker(160, 0));
    ASSERT_TRUE(current.solvable);
    EXPECT_EQ(current.imax, 4.0);
    EXPECT_TRUE(current.imaxOk);
    EXPECT_TRUE(ExactWithinLimits(current));

    const ExactResult voltage = ExactOperatingPoint(test::VoltageExactlyAtItsLimit());
    ASSERT_TRUE(voltage.solvable);
    EXPECT_EQ(voltage.slots[1].voltage, 32.0);
    EXPECT_TRUE(voltage.slots[1].ok);
    EXPECT_EQ(voltage.slots[0].voltage, 40.0);
    EXPECT_EQ(voltage.imax, 1.0);
    EXPECT_TRUE(ExactWithinLimits(voltage));

    // Just across them, out.
    EXPECT_FALSE(ExactOperatingPoint(SingleSpeaker(160.001, 0)).imaxOk);
    Z9KModel lower = test::VoltageExactlyAtItsLimit();
    lower.cell(0, 0).laenge = 128.001;
    EXPECT_FALSE(ExactOperatingPoint(lower).slots[1].ok);
}

TEST(ExactCheck, ZeroCrossSectionOrEfficiencyFailsAsTheCheckDoes) {
    Z9KModel zeroCross = ExampleBranchNetwork();
    zeroCross.cell(3, 3).querschnitt = 0;
    Z9KModel zeroEfficiency = ExampleBranchNetwork();
    zeroEfficiency.LautsprecherListe[4].wirkungsgrad = 0;
    for (Z9KModel* m : {&zeroCross, &zeroEfficiency}) {
        std::string checkMessage;
        try {
            Z9KModel copy = *m;
            RunSystemCheck(copy);
        } catch (const ArithmeticError& e) {
            checkMessage = e.what();
        }
        ASSERT_FALSE(checkMessage.empty());
        try {
            RunExactCheck(*m);
            ADD_FAILURE() << "no error for: " << checkMessage;
        } catch (const ArithmeticError& e) {
            EXPECT_EQ(e.what(), checkMessage);
        }
    }
}

} // namespace
} // namespace z9k
