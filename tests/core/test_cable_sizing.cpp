#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "plan/CableSizing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace z9k {
namespace {

const CableFamily& TieFamily();

const CableFamily& Family(std::string_view id) {
    if (id == kUserFamilyId) {
        return TieFamily();
    }
    for (const CableFamily& family : BuiltInCableFamilies()) {
        if (family.id == id) {
            return family;
        }
    }
    throw std::logic_error("no family " + std::string(id));
}

// Row `row` joins the trunk through a junction at (0, column), vertical leads and a bend
// at (row, column); the cells right of it are lines.
void RouteRow(Z9KModel& m, int row, int column) {
    m.cell(0, column).typ = Abzweigung_Vertikal;
    for (int above = 1; above < row; ++above) {
        m.cell(above, column).typ = Leitung_Vertikal;
    }
    m.cell(row, column).typ = Knick_Rechts;
    for (int c = column + 1; c < kColumns; ++c) {
        m.cell(row, c).typ = Leitung_Horizontal;
    }
}

Z9KModel OneRun() {
    Z9KModel m;
    m.cell(0, 0).laenge = 300;
    PlaceTestSpeaker(m, 0, 20);
    return m;
}

// Three runs of the same length in series: many combinations tie on copper.
Z9KModel SeriesOfEqualRuns() {
    Z9KModel m;
    for (int c = 0; c < 3; ++c) {
        m.cell(0, c).laenge = 100;
    }
    PlaceTestSpeaker(m, 0, 30);
    return m;
}

Z9KModel Branch() {
    Z9KModel m = ExampleBranchNetwork();
    m.cell(0, 2).laenge = 50;
    m.cell(2, 7).laenge = 60;
    return m;
}

// Slots 0, 1 and 2 behind a shared trunk, six runs.
Z9KModel ThreeRows() {
    Z9KModel m;
    RouteRow(m, 1, 3);
    RouteRow(m, 2, 2);
    m.cell(0, 0).laenge = 80;
    m.cell(0, 1).laenge = 40;
    m.cell(0, 5).laenge = 30;
    m.cell(1, 6).laenge = 60;
    m.cell(2, 4).laenge = 50;
    m.cell(2, 8).laenge = 40;
    PlaceTestSpeaker(m, 0, 15);
    PlaceTestSpeaker(m, 1, 10);
    PlaceTestSpeaker(m, 2, 12);
    return m;
}

// The branch plus a routed row 4 with no speaker, and a length in row 5 whose path is
// broken: neither is sized.
Z9KModel BranchWithIdleRows() {
    Z9KModel m = Branch();
    RouteRow(m, 4, 3);
    m.cell(4, 7).laenge = 100;
    m.cell(5, 3).typ = Leitung_Horizontal;
    m.cell(5, 3).laenge = 70;
    return m;
}

// 130 W behind 500 m: even 16 mm^2 breaks I(max) at 1.2 times the load.
Z9KModel Overloaded() {
    Z9KModel m;
    m.cell(0, 0).laenge = 300;
    m.cell(0, 1).laenge = 200;
    PlaceTestSpeaker(m, 0, 130);
    return m;
}

// A user's family of four types whose copper ties: on TieBranch, D A A and C B A both
// take 800 m mm^2.
const CableFamily& TieFamily() {
    static const CableFamily family{std::string(kUserFamilyId),
                                    "user",
                                    {{"A", 1.0, 20.0}, {"B", 2.0, 10.0}, {"C", 3.0, 6.5},
                                     {"D", 4.0, 5.0}}};
    return family;
}

// Cells counted from 0: (0,0) 100 m, (0,5) 100 m, a junction at column 3 down to row 1,
// (1,6) 300 m; slot 0 draws 40 W, slot 1 10 W.
Z9KModel TieBranch() {
    Z9KModel m;
    RouteRow(m, 1, 3);
    m.cell(0, 0).laenge = 100;
    m.cell(0, 5).laenge = 100;
    m.cell(1, 6).laenge = 300;
    PlaceTestSpeaker(m, 0, 40);
    PlaceTestSpeaker(m, 1, 10);
    return m;
}

// Four runs in series on the trunk, 100, 40, 60 and 40 m, one loudspeaker in slot 0: one
// segment whose combinations tie on copper in many ways (0.75, 1, 0.75 and 0.5 mm^2 take
// as much as 0.75 mm^2 on all four).
template <int Watts, int Tenths = 0>
Z9KModel FourRunsInSeries() {
    Z9KModel m;
    const double lengths[] = {100, 40, 60, 40};
    for (int c = 0; c < 4; ++c) {
        m.cell(0, c).laenge = lengths[c];
    }
    PlaceTestSpeaker(m, 0, Watts + Tenths / 10.0);
    return m;
}

struct Network {
    const char* name;
    Z9KModel (*build)();
    std::string_view family; // a built-in family, or kUserFamilyId for TieFamily()
    std::set<int> kept;
    std::vector<int> sized; // the cells SizableRuns gives
    bool feasible;
    std::vector<std::string> names = {}; // when given: the types the sizing must choose
};

const std::vector<Network>& Networks() {
    static const std::vector<Network> table = {
        {"one run", OneRun, kIecClass2FamilyId, {}, {0}, true},
        {"equal runs in series", SeriesOfEqualRuns, kIecClass2FamilyId, {}, {0, 1, 2}, true},
        {"branch", Branch, kIecClass2FamilyId, {}, {0, 2, 23, 25}, true},
        {"branch, class 5", Branch, kIecClass5FamilyId, {}, {0, 2, 23, 25}, true},
        {"three rows", ThreeRows, kIecClass2FamilyId, {}, {0, 1, 5, 15, 22, 26}, true},
        {"three rows, AWG", ThreeRows, kAwgFamilyId, {}, {0, 1, 5, 15, 22, 26}, true},
        {"three rows, trunk kept", ThreeRows, kIecClass2FamilyId, {0}, {1, 5, 15, 22, 26}, true},
        {"idle rows are left alone",
         BranchWithIdleRows,
         kIecClass2FamilyId,
         {2},
         {0, 23, 25},
         true},
        {"overloaded", Overloaded, kIecClass2FamilyId, {}, {0, 1}, false},
        // Copper ties between D A A and C B A: the fewer types win.
        {"a copper tie, user family", TieBranch, kUserFamilyId, {}, {0, 5, 15}, true,
         {"D", "A", "A"}},
        // 0.75, 1, 0.75 and 0.5 mm^2 tie on copper with 0.75 mm^2 on every run and would
        // win by the stronger cable at the second run: only the fewest types decide.
        {"a copper tie in one segment, 17 W", FourRunsInSeries<17>, kIecClass2FamilyId, {},
         {0, 1, 2, 3}, true,
         {"IEC 60228 class 2, 0.75 mm²", "IEC 60228 class 2, 0.75 mm²",
          "IEC 60228 class 2, 0.75 mm²", "IEC 60228 class 2, 0.75 mm²"}},
        {"a copper tie in one segment, 14.5 W", FourRunsInSeries<14, 5>, kIecClass2FamilyId,
         {}, {0, 1, 2, 3}, true},
        {"a copper tie in one segment, 25 W", FourRunsInSeries<25>, kIecClass2FamilyId, {},
         {0, 1, 2, 3}, true},
        {"a copper tie in one segment, 37 W", FourRunsInSeries<37>, kIecClass2FamilyId, {},
         {0, 1, 2, 3}, true},
    };
    return table;
}

// The optimum by trying every combination of the family's types, written from the rules
// the sizing promises: the least copper, then the fewest types, then the stronger cable
// (lower resistance) at the first run in cell order where two answers differ.
struct Optimum {
    bool feasible = false;
    std::vector<std::size_t> types; // index into the family per sized run
};

Optimum Exhaustive(const Z9KModel& model, const CableFamily& family, double reserve,
                   const std::vector<int>& runs) {
    const std::size_t k = family.types.size();
    std::size_t total = 1;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        total *= k;
    }
    const auto digits = [&](std::size_t code) {
        std::vector<std::size_t> d(runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            d[i] = code % k;
            code /= k;
        }
        return d;
    };
    std::vector<double> copper(total);
    for (std::size_t code = 0; code < total; ++code) {
        const auto d = digits(code);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            copper[code] += model.cell(runs[i]).laenge * family.types[d[i]].crossSection;
        }
    }
    std::vector<std::size_t> order(total);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return copper[a] < copper[b]; });
    const auto feasible = [&](std::size_t code) {
        Z9KModel m = model;
        const auto d = digits(code);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            ApplyCableType(m.cell(runs[i]), family.types[d[i]]);
        }
        const Headroom h = ExactHeadroom(m);
        return !h.limitFactor || *h.limitFactor >= 1.0 + reserve;
    };
    const auto distinct = [](std::vector<std::size_t> d) {
        std::sort(d.begin(), d.end());
        return std::unique(d.begin(), d.end()) - d.begin();
    };
    Optimum best;
    double bestCopper = 0.0;
    for (const std::size_t code : order) {
        if (best.feasible && copper[code] > bestCopper + 1e-9 * std::max(1.0, bestCopper)) {
            break;
        }
        if (!feasible(code)) {
            continue;
        }
        const auto d = digits(code);
        bool better = !best.feasible;
        if (!better && distinct(d) != distinct(best.types)) {
            better = distinct(d) < distinct(best.types);
        } else if (!better) {
            for (std::size_t i = 0; i < d.size(); ++i) {
                if (d[i] != best.types[i]) {
                    better = family.types[d[i]].ohmPerKm < family.types[best.types[i]].ohmPerKm;
                    break;
                }
            }
        }
        if (better) {
            best.feasible = true;
            best.types = d;
            bestCopper = copper[code];
        }
    }
    return best;
}

TEST(CableSizing, BranchAndBoundEqualsExhaustiveSearch) {
    for (const Network& net : Networks()) {
        SCOPED_TRACE(net.name);
        const Z9KModel model = net.build();
        const CableFamily& family = Family(net.family);
        SizingOptions options;
        options.kept = net.kept;
        const std::vector<int> runs = SizableRuns(model, net.kept);
        EXPECT_EQ(runs, net.sized);

        const SizingResult sized = SizeCables(model, family, options);
        const Optimum optimum = Exhaustive(model, family, options.reserve, runs);
        EXPECT_EQ(sized.feasible, net.feasible);
        EXPECT_EQ(optimum.feasible, net.feasible);
        EXPECT_FALSE(sized.cancelled);
        EXPECT_GT(sized.evaluations, 0u);
        ASSERT_EQ(sized.runs.size(), runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(sized.runs[i].cell, runs[i]);
            EXPECT_EQ(sized.runs[i].length, model.cell(runs[i]).laenge);
            if (optimum.feasible) {
                EXPECT_EQ(sized.runs[i].to.name, family.types[optimum.types[i]].name)
                    << "run in cell " << runs[i];
            }
            if (i < net.names.size()) {
                EXPECT_EQ(sized.runs[i].to.name, net.names[i]) << "run in cell " << runs[i];
            }
        }
        // Kept runs and runs on no path keep their cable.
        const Z9KModel after = ApplySizing(model, sized);
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (std::find(runs.begin(), runs.end(), cell) == runs.end()) {
                EXPECT_EQ(after.cell(cell), model.cell(cell)) << "cell " << cell;
            }
        }
    }
}

// Equal runs in series tie on copper whichever of them gets the larger cable; the
// stronger one goes nearest the CCU.
TEST(CableSizing, TiesGoToFewerTypesThenTheStrongerCableFirst) {
    const SizingResult sized = SizeCables(SeriesOfEqualRuns(), Family(kIecClass2FamilyId));
    ASSERT_TRUE(sized.feasible);
    for (std::size_t i = 1; i < sized.runs.size(); ++i) {
        EXPECT_GE(sized.runs[i - 1].to.crossSection, sized.runs[i].to.crossSection);
    }
}

// Of two types with the same cross section and resistance the first one is offered.
TEST(CableSizing, OfIdenticalTypesTheFirstIsOffered) {
    const CableFamily family{std::string(kUserFamilyId),
                             "user",
                             {{"first", 2.5, 7.41}, {"second", 2.5, 7.41}, {"large", 16.0, 1.15}}};
    const SizingResult sized = SizeCables(OneRun(), family);
    ASSERT_TRUE(sized.feasible);
    ASSERT_EQ(sized.runs.size(), 1u);
    EXPECT_EQ(sized.runs[0].to.name, "first");
}

// A limit factor of exactly 1 + reserve keeps the reserve. Real networks never land on it
// bit for bit, so the evaluator does: 1.2 exactly with the 2.5 mm^2 cable on the run.
TEST(CableSizing, ALimitFactorOfExactlyOnePlusReserveKeepsIt) {
    SizingOptions options;
    options.headroom = [](const Z9KModel& m) {
        const double section = m.cell(0).querschnitt;
        Headroom h;
        h.collapseFactor = 10.0;
        h.limitFactor = section < 2.5 ? 1.1 : section == 2.5 ? 1.0 + kDefaultSizingReserve : 2.0;
        return h;
    };
    const SizingResult sized = SizeCables(OneRun(), Family(kIecClass2FamilyId), options);
    ASSERT_TRUE(sized.feasible);
    ASSERT_EQ(sized.runs.size(), 1u);
    EXPECT_EQ(sized.runs[0].to.crossSection, 2.5);
    ASSERT_TRUE(sized.limitFactorAfter);
    EXPECT_EQ(*sized.limitFactorAfter, 1.2);
}

TEST(CableSizing, TheReserveHoldsAndNoSingleRunCanBeSmaller) {
    for (const Network& net : Networks()) {
        if (!net.feasible) {
            continue;
        }
        SCOPED_TRACE(net.name);
        const Z9KModel model = net.build();
        const CableFamily& family = Family(net.family);
        for (const double reserve : {0.0, 0.2, 0.5}) {
            SCOPED_TRACE(reserve);
            SizingOptions options;
            options.kept = net.kept;
            options.reserve = reserve;
            const SizingResult sized = SizeCables(model, family, options);
            if (!sized.feasible) {
                EXPECT_NE(sized.limit, SizingLimit::None);
                continue;
            }
            Z9KModel after = ApplySizing(model, sized);
            const Headroom h = ExactHeadroom(after);
            ASSERT_TRUE(h.limitFactor);
            EXPECT_GE(*h.limitFactor, 1.0 + reserve);
            ASSERT_TRUE(sized.limitFactorAfter);
            EXPECT_EQ(*sized.limitFactorAfter, *h.limitFactor);
            for (const SizedRun& run : sized.runs) {
                const auto at = std::find(family.types.begin(), family.types.end(), run.to);
                ASSERT_NE(at, family.types.end());
                if (at == family.types.begin()) {
                    continue; // the smallest already
                }
                Z9KModel smaller = after;
                ApplyCableType(smaller.cell(run.cell), *(at - 1));
                const Headroom hs = ExactHeadroom(smaller);
                ASSERT_TRUE(hs.limitFactor);
                EXPECT_LT(*hs.limitFactor, 1.0 + reserve) << "cell " << run.cell;
            }
        }
    }
}

// Conditions that take voltage away (a warmer cable, a heavier load) never give less
// copper; the evaluator stands in for them.
TEST(CableSizing, HarderConditionsNeverGiveLessCopper) {
    const HeadroomEvaluator warmer = [](const Z9KModel& m) {
        Z9KModel warm = m;
        for (TLeitung& cell : warm.LeitungsNetz) {
            cell.spezifisch *= 1.2;
        }
        return ExactHeadroom(warm);
    };
    const HeadroomEvaluator heavier = [](const Z9KModel& m) {
        Z9KModel heavy = m;
        for (TKR_XX& s : heavy.LautsprecherListe) {
            s.leistung_PA *= 1.1;
        }
        return ExactHeadroom(heavy);
    };
    for (const Network& net : Networks()) {
        SCOPED_TRACE(net.name);
        const Z9KModel model = net.build();
        const CableFamily& family = Family(net.family);
        SizingOptions options;
        options.kept = net.kept;
        const SizingResult plain = SizeCables(model, family, options);
        for (const HeadroomEvaluator& harder : {warmer, heavier}) {
            options.headroom = harder;
            const SizingResult hard = SizeCables(model, family, options);
            if (!plain.feasible) {
                EXPECT_FALSE(hard.feasible);
            } else if (hard.feasible) {
                EXPECT_GE(hard.copperAfterKg, plain.copperAfterKg * (1.0 - 1e-12));
            }
        }
    }
    // 400 m to 20 W may have up to 13.3 ohm/km: 1.5 mm^2 (12.1) when cool, 2.5 mm^2
    // when warm (1.2 x 12.1 = 14.5).
    Z9KModel longer = OneRun();
    longer.cell(0).laenge = 400;
    SizingOptions warm;
    warm.headroom = warmer;
    const SizingResult cool = SizeCables(longer, Family(kIecClass2FamilyId));
    const SizingResult hot = SizeCables(longer, Family(kIecClass2FamilyId), warm);
    ASSERT_TRUE(cool.feasible && hot.feasible);
    EXPECT_EQ(cool.runs[0].to.crossSection, 1.5);
    EXPECT_EQ(hot.runs[0].to.crossSection, 2.5);
}

TEST(CableSizing, CancellingStopsBeforeTheNextSolve) {
    const Z9KModel model = ThreeRows();
    const CableFamily& family = Family(kIecClass2FamilyId);
    const SizingResult whole = SizeCables(model, family);
    ASSERT_GT(whole.evaluations, 5u);

    std::atomic<bool> cancel = false;
    std::size_t calls = 0;
    std::size_t progressCalls = 0;
    SizingOptions options;
    options.cancel = &cancel;
    options.headroom = [&](const Z9KModel& m) {
        if (++calls == 5) {
            cancel = true;
        }
        return ExactHeadroom(m);
    };
    options.progress = [&](std::size_t) { ++progressCalls; };
    const SizingResult stopped = SizeCables(model, family, options);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.feasible);
    EXPECT_EQ(stopped.evaluations, 5u);
    EXPECT_EQ(calls, 5u);
    EXPECT_EQ(progressCalls, 0u);

    // Without cancelling, progress is reported along the way.
    options.cancel = nullptr;
    calls = 0;
    const SizingResult full = SizeCables(model, family, options);
    EXPECT_FALSE(full.cancelled);
    EXPECT_EQ(progressCalls, full.evaluations / 32);
}

// When the largest cable cannot keep the reserve: which limit, which loudspeaker, and the
// reserve that is reachable, from the closed form of one load P behind a loop resistance R:
// I(max) binds (R < 2 ohm) at 4 (40 - 4 R) / P, U(in,min) at 32 (40 - 32) / (R P).
TEST(CableSizing, AnInfeasibleNetworkNamesTheLimitAndTheReachableReserve) {
    const CableFamily& family = Family(kIecClass2FamilyId);
    // 16 mm^2: 1.15 ohm/km per conductor.
    const auto loop = [](double metres) { return 2.0 * metres * 1.15 / 1000.0; };

    const SizingResult current = SizeCables(Overloaded(), family);
    EXPECT_FALSE(current.feasible);
    EXPECT_EQ(current.limit, SizingLimit::MaxCurrent);
    EXPECT_EQ(current.slot, -1);
    EXPECT_NEAR(current.reachableReserve, 4.0 * (40.0 - 4.0 * loop(500)) / 130.0 - 1.0, 1e-9);
    for (const SizedRun& run : current.runs) {
        EXPECT_EQ(run.to, family.types.back());
    }

    Z9KModel far;
    far.cell(0, 0).laenge = 5000;
    PlaceTestSpeaker(far, 0, 20);
    const SizingResult voltage = SizeCables(far, family);
    EXPECT_FALSE(voltage.feasible);
    EXPECT_EQ(voltage.limit, SizingLimit::SlotVoltage);
    EXPECT_EQ(voltage.slot, 0);
    EXPECT_NEAR(voltage.reachableReserve, 32.0 * 8.0 / (loop(5000) * 20.0) - 1.0, 1e-9);

    Z9KModel broken = OneRun();
    PlaceTestSpeaker(broken, 3, 10); // row 3 is empty: no path
    const SizingResult noPath = SizeCables(broken, family);
    EXPECT_FALSE(noPath.feasible);
    EXPECT_EQ(noPath.limit, SizingLimit::NoPath);
    EXPECT_EQ(noPath.slot, 3);
    EXPECT_EQ(noPath.reachableReserve, -1.0);
}

TEST(CableSizing, ResultFiguresAndNames) {
    Z9KModel model = Branch();
    const CableFamily& family = Family(kIecClass2FamilyId);
    ApplyCableType(model.cell(0), family.types[3]); // 1.5 mm^2 on the trunk
    const SizingResult sized = SizeCables(model, family);
    ASSERT_TRUE(sized.feasible);
    EXPECT_EQ(sized.family, "iec-class2");
    EXPECT_EQ(sized.reserve, 0.2);
    ASSERT_EQ(sized.runs.size(), 4u);
    EXPECT_EQ(sized.runs[0].from, family.types[3].name);
    EXPECT_EQ(sized.runs[1].from, "custom"); // 0.75 mm^2 at 0.0178
    // Copper: 100 m x 1.5 + (50 + 200 + 60) m x 0.75 mm^2 = 382.5 cm^3 per conductor.
    EXPECT_NEAR(sized.copperBeforeKg, 2.0 * 382.5 * 8.96 / 1000.0, 1e-12);
    double after = 0.0;
    for (const SizedRun& run : sized.runs) {
        after += 2.0 * run.length * run.to.crossSection * 8.96 / 1000.0;
        EXPECT_EQ(run.changed, !(run.from == run.to.name));
    }
    EXPECT_NEAR(sized.copperAfterKg, after, 1e-12);
    // A caller's own names.
    SizingOptions options;
    options.cableName = [](const TLeitung&) { return std::string("named"); };
    EXPECT_EQ(SizeCables(model, family, options).runs[1].from, "named");
}

TEST(CableSizing, BadInputIsRefused) {
    const CableFamily empty{"user", "Own cable types", {}};
    EXPECT_THROW(SizeCables(OneRun(), empty), std::invalid_argument);
    for (const double reserve : {-0.01, 10.5, std::nan("")}) {
        SizingOptions options;
        options.reserve = reserve;
        try {
            SizeCables(OneRun(), Family(kIecClass2FamilyId), options);
            ADD_FAILURE() << reserve;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("reserve"), std::string::npos);
        }
        EXPECT_THROW(LongestRunLengths(OneRun(), reserve), std::invalid_argument);
    }
    const CableFamily broken{"user", "Own cable types", {{"thin", -1.0, 10.0}}};
    EXPECT_THROW(SizeCables(OneRun(), broken), std::invalid_argument);
}

// A type another beats in resistance and cross section is never chosen.
TEST(CableSizing, DominatedTypesAreNeverChosen) {
    const CableFamily own{"user",
                          "Own cable types",
                          {{"heavy", 2.5, 12.1}, {"light", 1.5, 12.1}, {"strong", 4.0, 4.61}}};
    const SizingResult sized = SizeCables(OneRun(), own);
    ASSERT_TRUE(sized.feasible);
    for (const SizedRun& run : sized.runs) {
        EXPECT_NE(run.to.name, "heavy");
    }
}

// One load P = 20 W behind the run alone (0.75 mm^2, 0.0178): U(in,min) binds at
// R = 32 x 8 / (1.2 P), so L = R x 0.75 / (2 x 0.0178).
TEST(CableSizing, LongestLengthsMatchTheClosedForm) {
    const double rMax = 32.0 * 8.0 / (1.2 * 20.0);
    const double lMax = rMax * 0.75 / (2.0 * 0.0178);

    Z9KModel series;
    series.cell(0, 0).laenge = 100;
    series.cell(0, 3).laenge = 30;
    PlaceTestSpeaker(series, 0, 20);
    // Row 1 with a speaker that draws nothing: its run carries no current.
    RouteRow(series, 1, 5);
    series.cell(1, 7).laenge = 40;
    PlaceTestSpeaker(series, 1, 0);

    const std::vector<RunLengthLimit> limits = LongestRunLengths(series, 0.2);
    ASSERT_EQ(limits.size(), 3u);
    EXPECT_EQ(limits[0].cell, 0);
    EXPECT_EQ(limits[0].length, 100.0);
    EXPECT_EQ(limits[0].kind, RunLengthLimit::Kind::UpTo);
    EXPECT_LE(limits[0].longest, lMax - 30.0 + 1e-9);
    EXPECT_GE(limits[0].longest, lMax - 30.0 - kLengthTolerance);
    EXPECT_EQ(limits[1].cell, 3);
    EXPECT_LE(limits[1].longest, lMax - 100.0 + 1e-9);
    EXPECT_GE(limits[1].longest, lMax - 100.0 - kLengthTolerance);
    EXPECT_EQ(limits[2].cell, CellIndex(1, 7));
    EXPECT_EQ(limits[2].kind, RunLengthLimit::Kind::AnyLength);

    // Too long together: no length of the short run keeps the limits.
    series.cell(0, 0).laenge = lMax + 1.0;
    const std::vector<RunLengthLimit> over = LongestRunLengths(series, 0.2);
    EXPECT_EQ(over[0].kind, RunLengthLimit::Kind::UpTo);
    EXPECT_EQ(over[1].kind, RunLengthLimit::Kind::NoLength);
}

// Every figure of the dense network (runs that share their figure with an equal run
// before them included) keeps the limits at its length and breaks them 1 cm further.
TEST(CableSizing, LongestLengthsAreTheEdgeOfTheLimits) {
    Z9KModel model = ExampleDenseNetwork();
    for (int k = 0; k < kSlotCount; ++k) {
        PlaceTestSpeaker(model, k, 15.0);
    }
    const std::vector<RunLengthLimit> limits = LongestRunLengths(model, 0.2);
    ASSERT_EQ(limits.size(), 29u);
    for (const RunLengthLimit& limit : limits) {
        SCOPED_TRACE(limit.cell);
        ASSERT_EQ(limit.kind, RunLengthLimit::Kind::UpTo);
        Z9KModel m = model;
        m.cell(limit.cell).laenge = limit.longest;
        EXPECT_GE(*ExactHeadroom(m).limitFactor, 1.2);
        m.cell(limit.cell).laenge = limit.longest + kLengthTolerance;
        EXPECT_LT(*ExactHeadroom(m).limitFactor, 1.2);
    }
}

} // namespace
} // namespace z9k
