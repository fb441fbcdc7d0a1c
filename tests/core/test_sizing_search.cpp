// The segment search of the sizing against the run-by-run search it replaced, on dense
// networks drawn from seeds; what an answer must be where that search gives up; and a
// search stopped early.
#include "ReferenceSizing.h"
#include "plan/CableSizing.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "plan/RandomNetworks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace z9k {
namespace {

const CableFamily& Family(std::string_view id) {
    for (const CableFamily& family : BuiltInCableFamilies()) {
        if (family.id == id) {
            return family;
        }
    }
    throw std::logic_error("no family " + std::string(id));
}

// The run-by-run search finishes within this many solves on most of the seeds below,
// within a few hundred milliseconds.
constexpr std::size_t kReferenceSolves = 3000;

struct Drawn {
    std::uint64_t seed;
    std::string_view family;
    double reserve;
    std::set<int> kept;
};

const std::vector<Drawn>& DrawnNetworks() {
    static const std::vector<Drawn> table = {
        {34001, kIecClass2FamilyId, 0.2, {}}, {34004, kIecClass2FamilyId, 0.2, {}},
        {34014, kIecClass2FamilyId, 0.2, {}}, {34016, kIecClass2FamilyId, 0.2, {}},
        {34026, kIecClass2FamilyId, 0.2, {}}, {34000, kAwgFamilyId, 0.2, {}},
        {34003, kAwgFamilyId, 0.2, {}},       {34017, kAwgFamilyId, 0.2, {}},
        {34025, kAwgFamilyId, 0.2, {}},       {34005, kIecClass5FamilyId, 0.2, {}},
        {34002, kIecClass2FamilyId, 0.0, {}}, {34006, kIecClass2FamilyId, 0.5, {}},
        {34008, kAwgFamilyId, 0.5, {0}},      {34009, kIecClass2FamilyId, 0.2, {0, 18}},
        {34000, kIecClass2FamilyId, 0.2, {}}, {34003, kIecClass2FamilyId, 0.2, {}},
        {34012, kIecClass2FamilyId, 0.2, {}}, {34027, kIecClass2FamilyId, 0.2, {}},
        {34012, kAwgFamilyId, 0.2, {}},       {34022, kAwgFamilyId, 0.2, {}},
    };
    return table;
}

// Whether the plan keeps every limit at the reserve and no single run one type smaller
// (in the family's order of resistance) keeps them: what the least copper must meet,
// whichever search found it.
void ExpectLeastByOneStep(const Z9KModel& model, const CableFamily& family, double reserve,
                          const SizingResult& sized) {
    Z9KModel after = ApplySizing(model, sized);
    const Headroom h = ExactHeadroom(after);
    ASSERT_TRUE(h.limitFactor);
    EXPECT_GE(*h.limitFactor, 1.0 + reserve);
    std::vector<CableType> byResistance = family.types;
    std::sort(byResistance.begin(), byResistance.end(),
              [](const CableType& a, const CableType& b) { return a.ohmPerKm > b.ohmPerKm; });
    for (const SizedRun& run : sized.runs) {
        const auto at = std::find(byResistance.begin(), byResistance.end(), run.to);
        ASSERT_NE(at, byResistance.end());
        if (at == byResistance.begin()) {
            continue;
        }
        Z9KModel smaller = after;
        ApplyCableType(smaller.cell(run.cell), *(at - 1));
        const Headroom hs = ExactHeadroom(smaller);
        ASSERT_TRUE(hs.limitFactor);
        EXPECT_LT(*hs.limitFactor, 1.0 + reserve) << "cell " << run.cell;
    }
}

// Where the run-by-run search finishes, both give the same cables; where it gives up, the
// answer meets what the least copper must meet. Both kinds must occur in the table.
TEST(SizingSearch, SameAnswerAsTheRunByRunSearchWhereItFinishes) {
    int compared = 0;
    int beyond = 0;
    for (const Drawn& drawn : DrawnNetworks()) {
        SCOPED_TRACE(testing::Message() << "seed " << drawn.seed << ", " << drawn.family
                                        << ", reserve " << drawn.reserve);
        const Z9KModel model = RandomDenseNetwork(drawn.seed);
        const CableFamily& family = Family(drawn.family);
        SizingOptions options;
        options.reserve = drawn.reserve;
        options.kept = drawn.kept;
        const SizingResult sized = SizeCables(model, family, options);
        EXPECT_TRUE(sized.proven);
        EXPECT_FALSE(sized.cancelled);
        ASSERT_TRUE(sized.feasible);
        const test::RunByRunAnswer reference =
            test::RunByRunSizing(model, family, options, kReferenceSolves);
        if (!reference.finished) {
            ++beyond;
            ExpectLeastByOneStep(model, family, drawn.reserve, sized);
            if (reference.feasible) {
                double copper = 0.0;
                for (const SizedRun& run : sized.runs) {
                    copper += run.length * run.to.crossSection;
                }
                EXPECT_LE(copper, reference.copper * (1.0 + 1e-9)); // its best so far
            }
            continue;
        }
        ++compared;
        ASSERT_TRUE(reference.feasible);
        ASSERT_EQ(reference.types.size(), sized.runs.size());
        for (std::size_t i = 0; i < sized.runs.size(); ++i) {
            EXPECT_EQ(sized.runs[i].to.name, reference.types[i]) << "cell " << sized.runs[i].cell;
        }
    }
    EXPECT_GE(compared, 10);
    EXPECT_GE(beyond, 3);
}

// A small network drawn from a seed whose segments hold several runs of different
// lengths (10 to 100 m in steps of 10 m), so that their combinations often tie on copper:
// the trunk's first 2 to 4 runs with a loudspeaker of 8 to 40 W at its end, and in every
// third network row 1 turning off it at column 5 (1 to 3 runs and a loudspeaker of its
// own), the trunk then carrying 0 to 2 runs beyond the junction.
Z9KModel RandomSegmentedNetwork(std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    const auto draw = [&](int lo, int hi) {
        return lo + int(engine() % std::uint64_t(hi - lo + 1));
    };
    const auto lay = [&](Z9KModel& m, int row, int first, int runs) {
        for (int c = first; c < first + runs; ++c) {
            m.cell(row, c).laenge = 10 * draw(1, 10);
        }
    };
    Z9KModel m;
    const bool branched = seed % 3 == 0;
    lay(m, 0, 0, draw(2, 4));
    PlaceTestSpeaker(m, 0, draw(8, 40));
    if (branched) {
        m.cell(0, 5).typ = Abzweigung_Vertikal;
        m.cell(1, 5).typ = Knick_Rechts;
        for (int c = 6; c < kColumns; ++c) {
            m.cell(1, c).typ = Leitung_Horizontal;
        }
        lay(m, 0, 6, draw(0, 2));
        lay(m, 1, 6, draw(1, 3));
        PlaceTestSpeaker(m, 1, draw(8, 40));
    }
    return m;
}

// Drawn networks of few segments with several runs each: where the run-by-run search
// finishes, both give the same cables, ties of copper within a segment included.
TEST(SizingSearch, SegmentsOfSeveralRunsGiveTheRunByRunAnswer) {
    int compared = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        for (const std::string_view id : {kIecClass2FamilyId, kAwgFamilyId}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << id);
            const Z9KModel model = RandomSegmentedNetwork(seed);
            const SizingResult sized = SizeCables(model, Family(id));
            const test::RunByRunAnswer reference =
                test::RunByRunSizing(model, Family(id), {}, kReferenceSolves);
            if (!reference.finished) {
                continue;
            }
            ++compared;
            EXPECT_TRUE(sized.proven);
            ASSERT_EQ(sized.feasible, reference.feasible);
            if (!sized.feasible) {
                continue;
            }
            ASSERT_EQ(reference.types.size(), sized.runs.size());
            for (std::size_t i = 0; i < sized.runs.size(); ++i) {
                EXPECT_EQ(sized.runs[i].to.name, reference.types[i])
                    << "cell " << sized.runs[i].cell;
            }
        }
    }
    EXPECT_GE(compared, 350);
}

// Lengths of 1.23 m steps: copper that ties in whole metres now ties only up to the last
// bit of the sums, which must not change the answer.
TEST(SizingSearch, TiesOfCopperInTheLastBitGiveTheSameAnswer) {
    int compared = 0;
    for (const std::uint64_t seed : {34001u, 34002u, 34005u, 34006u, 34008u, 34010u}) {
        for (const std::string_view id : {kIecClass2FamilyId, kAwgFamilyId}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << id);
            Z9KModel model = RandomDenseNetwork(seed);
            for (TLeitung& cell : model.LeitungsNetz) {
                cell.laenge *= 1.23;
            }
            const SizingResult sized = SizeCables(model, Family(id));
            ASSERT_TRUE(sized.feasible);
            const test::RunByRunAnswer reference =
                test::RunByRunSizing(model, Family(id), {}, kReferenceSolves);
            if (!reference.finished) {
                ExpectLeastByOneStep(model, Family(id), kDefaultSizingReserve, sized);
                continue;
            }
            ++compared;
            ASSERT_EQ(reference.types.size(), sized.runs.size());
            for (std::size_t i = 0; i < sized.runs.size(); ++i) {
                EXPECT_EQ(sized.runs[i].to.name, reference.types[i])
                    << "cell " << sized.runs[i].cell;
            }
        }
    }
    EXPECT_GE(compared, 6);
}

// The seeds drawn for the benchmark with the least copper, and both families: every answer
// proven and least by one step, and the same network gives the same answer twice.
TEST(SizingSearch, DrawnNetworksAreSizedAndRepeatable) {
    for (const std::uint64_t seed : {34590u, 34644u, 34265u}) {
        for (const std::string_view id : {kIecClass2FamilyId, kAwgFamilyId}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << id);
            const Z9KModel model = RandomDenseNetwork(seed);
            const SizingResult sized = SizeCables(model, Family(id));
            EXPECT_TRUE(sized.proven);
            ASSERT_TRUE(sized.feasible);
            ExpectLeastByOneStep(model, Family(id), kDefaultSizingReserve, sized);
            const SizingResult again = SizeCables(RandomDenseNetwork(seed), Family(id));
            ASSERT_EQ(again.runs.size(), sized.runs.size());
            for (std::size_t i = 0; i < sized.runs.size(); ++i) {
                EXPECT_EQ(again.runs[i].to, sized.runs[i].to);
            }
        }
    }
}

// A seed always gives the network the benchmark names by it: the spreads hold (today's
// cables class 2 of 0.75 to 2.5 mm², both ends drawn) and every slot's path reaches the CCU.
TEST(SizingSearch, RandomDenseNetworksKeepTheirSpreads) {
    const CableFamily& class2 = Family(kIecClass2FamilyId);
    std::set<double> today;
    for (std::uint64_t seed = 34000; seed < 34040; ++seed) {
        SCOPED_TRACE(seed);
        const Z9KModel model = RandomDenseNetwork(seed);
        const std::vector<int> runs = SizableRuns(model);
        EXPECT_GE(runs.size(), 20u);
        EXPECT_LE(runs.size(), 29u);
        for (const int cell : runs) {
            const double length = model.cell(cell).laenge;
            EXPECT_EQ(length, std::floor(length));
            if (CellRow(cell) == 0) {
                EXPECT_GE(length, 5.0);
                EXPECT_LE(length, 40.0);
            } else {
                EXPECT_GE(length, 1.0);
                EXPECT_LE(length, 30.0);
            }
            const TLeitung& run = model.cell(cell);
            const auto type =
                std::find_if(class2.types.begin(), class2.types.end(), [&](const CableType& t) {
                    TLeitung typed = run;
                    ApplyCableType(typed, t);
                    return typed == run;
                });
            ASSERT_NE(type, class2.types.end()) << "cell " << cell;
            EXPECT_GE(type->crossSection, 0.75);
            EXPECT_LE(type->crossSection, 2.5);
            today.insert(type->crossSection);
        }
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_FALSE(WalkSlotPath(model, k).broken) << "slot " << k;
            EXPECT_GE(model.slot(k).leistung_PA, 4.0);
            EXPECT_LE(model.slot(k).leistung_PA, 18.0);
        }
    }
    EXPECT_EQ(today, (std::set<double>{0.75, 1.0, 1.5, 2.5}));
}

// Every plan offered while the search runs keeps the limits and beats the one before; the
// last one is the answer.
TEST(SizingSearch, BetterPlansAreOfferedAsTheyAreFound) {
    const Z9KModel model = RandomDenseNetwork(34027);
    const CableFamily& family = Family(kIecClass2FamilyId);
    std::vector<SizingResult> offered;
    SizingOptions options;
    options.better = [&](const SizingResult& plan) { offered.push_back(plan); };
    const SizingResult sized = SizeCables(model, family, options);
    ASSERT_TRUE(sized.proven);
    ASSERT_GE(offered.size(), 2u);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        SCOPED_TRACE(i);
        const SizingResult& plan = offered[i];
        EXPECT_TRUE(plan.feasible);
        EXPECT_FALSE(plan.proven);
        const Headroom h = ExactHeadroom(ApplySizing(model, plan));
        ASSERT_TRUE(h.limitFactor && plan.limitFactorAfter);
        EXPECT_GE(*h.limitFactor, 1.2);
        EXPECT_EQ(*plan.limitFactorAfter, *h.limitFactor);
        if (i > 0) {
            EXPECT_LE(plan.copperAfterKg, offered[i - 1].copperAfterKg * (1.0 + 1e-9));
        }
    }
    const SizingResult& last = offered.back();
    ASSERT_EQ(last.runs.size(), sized.runs.size());
    for (std::size_t i = 0; i < sized.runs.size(); ++i) {
        EXPECT_EQ(last.runs[i].to, sized.runs[i].to);
    }
    EXPECT_EQ(last.copperAfterKg, sized.copperAfterKg);
}

// Stopped by a cancel or the time limit once plans have been found: the best of them,
// keeping every limit, not proven, never less copper than the proven answer.
TEST(SizingSearch, AStoppedSearchGivesItsBestPlanNotProven) {
    const Z9KModel model = RandomDenseNetwork(34372);
    const CableFamily& family = Family(kIecClass2FamilyId);
    const SizingResult whole = SizeCables(model, family);
    ASSERT_TRUE(whole.proven);
    ASSERT_GT(whole.evaluations, 600u);

    struct Stop {
        const char* name;
        bool byTime;
    };
    for (const Stop stop : {Stop{"cancel", false}, Stop{"time limit", true}}) {
        SCOPED_TRACE(stop.name);
        std::atomic<bool> cancel = false;
        std::size_t solves = 0;
        std::vector<SizingResult> offered;
        SizingOptions options;
        options.better = [&](const SizingResult& plan) { offered.push_back(plan); };
        if (stop.byTime) {
            // Slow solves on a clock the solves drive: 2 ms each, 0.6 s in all, so the
            // limit stops the search before its 301st solve, far fewer than it needs.
            options.timeLimit = std::chrono::duration<double>(0.6);
            options.clock = [&] {
                return std::chrono::steady_clock::time_point() +
                       std::chrono::milliseconds(2) * solves;
            };
            options.headroom = [&](const Z9KModel& m) {
                ++solves;
                return ExactHeadroom(m);
            };
        } else {
            options.cancel = &cancel;
            options.headroom = [&](const Z9KModel& m) {
                if (++solves == 300) {
                    cancel = true;
                }
                return ExactHeadroom(m);
            };
        }
        const SizingResult stopped = SizeCables(model, family, options);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_EQ(stopped.timedOut, stop.byTime);
        EXPECT_FALSE(stopped.proven);
        EXPECT_EQ(stopped.evaluations, 300u);
        EXPECT_LT(stopped.evaluations, whole.evaluations);
        ASSERT_TRUE(stopped.feasible);
        ASSERT_FALSE(offered.empty());
        const Headroom h = ExactHeadroom(ApplySizing(model, stopped));
        ASSERT_TRUE(h.limitFactor && stopped.limitFactorAfter);
        EXPECT_GE(*h.limitFactor, 1.2);
        EXPECT_EQ(*stopped.limitFactorAfter, *h.limitFactor);
        EXPECT_GE(stopped.copperAfterKg, whole.copperAfterKg * (1.0 - 1e-12));
        EXPECT_EQ(stopped.copperAfterKg, offered.back().copperAfterKg);
        EXPECT_EQ(stopped.limit, SizingLimit::None);
    }
}

// What a sizing holds has a bound: a cache of 64 solves and frontiers grown from at most
// 64 combinations a step hold no more on networks that need far more of both, and the
// answer stays the same, solved again where the cache forgot and searched by parts of the
// segments.
TEST(SizingSearch, TheBoundsOnWhatASizingHoldsKeepTheAnswer) {
    const SizingBounds small{64, 64};
    for (const auto& [seed, id] :
         {std::pair{34129u, kIecClass2FamilyId}, std::pair{34869u, kAwgFamilyId}}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << id);
        const Z9KModel model = RandomDenseNetwork(seed);
        const SizingResult whole = SizeCables(model, Family(id));
        SizingOptions options;
        options.bounds = small;
        const SizingResult bounded = SizeCables(model, Family(id), options);
        ASSERT_TRUE(whole.proven && bounded.proven);
        ASSERT_TRUE(whole.feasible && bounded.feasible);
        ASSERT_EQ(bounded.runs.size(), whole.runs.size());
        for (std::size_t i = 0; i < whole.runs.size(); ++i) {
            EXPECT_EQ(bounded.runs[i].to.name, whole.runs[i].to.name)
                << "cell " << whole.runs[i].cell;
        }
        EXPECT_GT(whole.memory.cacheEntries, small.cacheEntries);
        EXPECT_GT(bounded.evaluations, small.cacheEntries);
        EXPECT_EQ(bounded.memory.cacheEntries, small.cacheEntries);
        EXPECT_LT(bounded.memory.cacheBytes, whole.memory.cacheBytes);
        EXPECT_GT(whole.memory.largestFrontier, small.frontierGrowth);
        EXPECT_LE(bounded.memory.largestFrontier, small.frontierGrowth);
        EXPECT_LT(bounded.memory.frontierBytes, whole.memory.frontierBytes);
        EXPECT_GT(bounded.memory.segments, whole.memory.segments);
    }
}

// A time limit that has passed before the first solve: no plan, nothing proven; an
// infeasible network that finishes is proven so.
TEST(SizingSearch, ProvenSaysWhetherTheSearchFinished) {
    const Z9KModel model = RandomDenseNetwork(34001);
    SizingOptions options;
    options.timeLimit = std::chrono::duration<double>(0.0);
    const SizingResult none = SizeCables(model, Family(kIecClass2FamilyId), options);
    EXPECT_TRUE(none.cancelled);
    EXPECT_TRUE(none.timedOut);
    EXPECT_FALSE(none.proven);
    EXPECT_FALSE(none.feasible);
    EXPECT_EQ(none.evaluations, 0u);

    Z9KModel overloaded = model;
    for (int k = 0; k < kSlotCount; ++k) {
        overloaded.LautsprecherListe[std::size_t(k)].leistung_PA = 60.0;
    }
    const SizingResult infeasible = SizeCables(overloaded, Family(kIecClass2FamilyId));
    EXPECT_TRUE(infeasible.proven);
    EXPECT_FALSE(infeasible.feasible);
    EXPECT_FALSE(infeasible.cancelled);
    EXPECT_NE(infeasible.limit, SizingLimit::None);
    EXPECT_EQ(infeasible.evaluations, 1u); // the largest cables alone, as before
}

} // namespace
} // namespace z9k
