#include "ReferenceSizing.h"

#include "model/SystemCheck.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

namespace z9k::test {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::size_t kProgressEvery = 32;

struct Cancelled {};

double LimitValue(const Headroom& headroom) {
    return headroom.limitFactor.value_or(kInfinity);
}

// The family's types worth choosing, from the weakest to the strongest. A type that
// another beats or equals in both resistance and cross section is left out (of identical
// ones the first stays), so the resistance falls strictly and the cross section grows
// strictly along the list.
std::vector<CableType> CandidateTypes(const CableFamily& family) {
    std::vector<CableType> kept;
    const auto& types = family.types;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const CableType& t = types[i];
        bool dominated = false;
        for (std::size_t j = 0; j < types.size() && !dominated; ++j) {
            const CableType& u = types[j];
            if (j == i || u.ohmPerKm > t.ohmPerKm || u.crossSection > t.crossSection) {
                continue;
            }
            const bool better = u.ohmPerKm < t.ohmPerKm || u.crossSection < t.crossSection;
            dominated = better || j < i;
        }
        if (!dominated) {
            kept.push_back(t);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const CableType& a, const CableType& b) { return a.ohmPerKm > b.ohmPerKm; });
    return kept;
}

// One choice per sized run: an index into the candidate types.
using Type = std::uint16_t;
using Assignment = std::vector<Type>;

// Where the search stands: the least copper found so far and how to compare with it.
struct Candidate {
    bool found = false;
    double copper = 0.0; // sum of length x cross section, m * mm^2
    int distinct = 0;    // different cable types
    Assignment choice;
};

// The number of different values among a[0..count).
int DistinctTypes(const Assignment& a, std::size_t count) {
    Assignment seen(a.begin(), a.begin() + std::ptrdiff_t(count));
    std::sort(seen.begin(), seen.end());
    return int(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// The search over the sized runs. It changes only the runs' cables in its own copy of
// the network and solves that copy for every new combination.
class Sizer {
public:
    Sizer(const Z9KModel& model, std::vector<int> runs, std::vector<CableType> types,
          const SizingOptions& options)
        : m_work(model), m_runs(std::move(runs)), m_types(std::move(types)),
          m_need(1.0 + options.reserve), m_options(options) {
        if (m_options.headroom) {
            m_evaluate = m_options.headroom;
        } else {
            m_evaluate = [](const Z9KModel& m) { return ExactHeadroom(m); };
        }
        m_top = static_cast<Type>(m_types.size() - 1);
        // Runs of the same length that the same slots' paths cross are interchangeable:
        // only the sum of their resistances reaches any voltage, and their copper is
        // alike. Of the combinations that differ only in how such runs share their cables,
        // the rule of the stronger cable first wants the one whose types do not grow
        // along them; the search tries no other.
        const std::array<unsigned, kCellCount> crossing = CrossingSlots(model);
        m_twin.assign(m_runs.size(), -1);
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            for (std::size_t j = i; j-- > 0;) {
                const TLeitung& a = model.cell(m_runs[i]);
                const TLeitung& b = model.cell(m_runs[j]);
                if (crossing[std::size_t(m_runs[i])] == crossing[std::size_t(m_runs[j])] &&
                    a.laenge == b.laenge) {
                    m_twin[i] = int(j);
                    break;
                }
            }
        }
        m_cost.resize(m_runs.size());
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            const double length = model.cell(m_runs[i]).laenge;
            for (const CableType& t : m_types) {
                m_cost[i].push_back(length * t.crossSection);
            }
        }
    }

    std::size_t Evaluations() const { return m_evaluations; }
    const std::vector<CableType>& Types() const { return m_types; }
    Type Top() const { return m_top; }

    // The headroom with these cables; solved once per combination.
    const Headroom& Evaluate(const Assignment& a) {
        const auto found = m_cache.find(a);
        if (found != m_cache.end()) {
            return found->second;
        }
        if (m_options.cancel && m_options.cancel->load()) {
            throw Cancelled{};
        }
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            ApplyCableType(m_work.cell(m_runs[i]), m_types[a[i]]);
        }
        Headroom h = m_evaluate(m_work);
        ++m_evaluations;
        if (m_options.progress && m_evaluations % kProgressEvery == 0) {
            m_options.progress(m_evaluations);
        }
        return m_cache.emplace(a, h).first->second;
    }

    bool Feasible(const Assignment& a) { return LimitValue(Evaluate(a)) >= m_need; }

    // The least copper; empty when even the strongest cable everywhere breaks a limit.
    Candidate Solve(Candidate& best) {
        const std::size_t n = m_runs.size();
        Assignment a(n, m_top);
        if (!Feasible(a)) {
            return best;
        }
        // Each run's least type with every other run at the strongest: no combination
        // that keeps the limits has a weaker one there, by the monotony.
        m_least.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            m_least[i] = LeastFeasible(a, i, 0, m_top);
        }
        // The least type everywhere keeps the limits: nothing has less copper.
        if (Feasible(m_least)) {
            Offer(m_least, best);
            return best;
        }
        // A first answer: from the strongest everywhere, the runs in turn made one size
        // weaker while the limits allow, round after round, so the voltage the limits
        // leave is shared among all runs rather than spent on the first ones.
        Assignment greedy = a;
        for (bool lowered = true; lowered;) {
            lowered = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (greedy[i] > m_least[i]) {
                    --greedy[i];
                    if (Feasible(greedy)) {
                        lowered = true;
                    } else {
                        ++greedy[i];
                    }
                }
            }
        }
        Offer(greedy, best);
        // Bounds from both sides, tightened in turn: no run may be stronger than the
        // copper of the best answer allows with every other run at its least, and none
        // may be weaker than keeps the limits with every other run at that strongest.
        m_upper.assign(n, m_top);
        for (bool changed = true; changed;) {
            changed = false;
            double least = 0.0;
            for (std::size_t j = 0; j < n; ++j) {
                least += m_cost[j][m_least[j]];
            }
            for (std::size_t j = 0; j < n; ++j) {
                while (m_upper[j] > m_least[j] &&
                       !WithinBest(least - m_cost[j][m_least[j]] + m_cost[j][m_upper[j]], best)) {
                    --m_upper[j];
                    changed = true;
                }
            }
            if (!Feasible(m_upper)) {
                return best; // nothing within the bounds keeps the limits
            }
            for (std::size_t j = 0; j < n; ++j) {
                const Type weakest = LeastFeasible(m_upper, j, m_least[j], m_upper[j]);
                changed = changed || weakest != m_least[j];
                m_least[j] = weakest;
            }
        }
        a = m_upper;
        Branch(a, 0, 0.0, m_least, best);
        return best;
    }

private:
    // The weakest type in [lo, hi] for run i that keeps the limits with the rest of `a`
    // as it is; `hi` keeps them (or is one past the useful types: then it is returned
    // when none below it does). `a` comes back unchanged.
    Type LeastFeasible(Assignment& a, std::size_t i, Type lo, Type hi) {
        const Type keep = a[i];
        while (lo < hi) {
            const auto mid = static_cast<Type>(lo + (hi - lo) / 2);
            a[i] = mid;
            if (Feasible(a)) {
                hi = mid;
            } else {
                lo = static_cast<Type>(mid + 1);
            }
        }
        a[i] = keep;
        return lo;
    }

    // Whether `copper` is no more than the best answer's, within the tolerance of a tie.
    bool WithinBest(double copper, const Candidate& best) const {
        return !best.found || copper <= best.copper || Tolerably(copper, best.copper);
    }

    bool Tolerably(double a, double b) const {
        return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
    }

    // Whether a combination that starts with a[0..depth) and has at least `lowerBound`
    // copper may still beat the best: less copper, or as much with fewer types, or as
    // many types with the stronger cable at the first run where they differ.
    bool MayBeat(const Assignment& a, std::size_t depth, double lowerBound,
                 const Candidate& best) const {
        if (!best.found || (lowerBound < best.copper && !Tolerably(lowerBound, best.copper))) {
            return true;
        }
        if (!Tolerably(lowerBound, best.copper)) {
            return false;
        }
        const int distinct = DistinctTypes(a, depth);
        if (distinct != best.distinct) {
            return distinct < best.distinct;
        }
        for (std::size_t i = 0; i < depth; ++i) {
            if (a[i] != best.choice[i]) {
                return a[i] > best.choice[i];
            }
        }
        return true;
    }

    void Offer(const Assignment& a, Candidate& best) const {
        double copper = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            copper += m_cost[i][a[i]];
        }
        const int distinct = DistinctTypes(a, a.size());
        bool better = !best.found;
        if (!better) {
            if (!Tolerably(copper, best.copper)) {
                better = copper < best.copper;
            } else if (distinct != best.distinct) {
                better = distinct < best.distinct;
            } else {
                better = std::lexicographical_compare(best.choice.begin(), best.choice.end(),
                                                      a.begin(), a.end());
            }
        }
        if (better) {
            best.found = true;
            best.copper = copper;
            best.distinct = distinct;
            best.choice = a;
        }
    }

    // Runs before `depth` are chosen, the rest stand at their strongest worth trying and
    // keep the limits so. `least` holds the parent's least type of every run not chosen.
    void Branch(Assignment& a, std::size_t depth, double prefixCost, Assignment least,
                Candidate& best) {
        const std::size_t n = a.size();
        if (depth == n) {
            Offer(a, best);
            return;
        }
        // Each run not chosen gets the least type that keeps the limits with the chosen
        // ones as they are and the others at their strongest; their copper together
        // bounds every answer below this node.
        double rest = 0.0;
        for (std::size_t j = depth; j < n; ++j) {
            rest += m_cost[j][least[j]];
        }
        for (std::size_t j = depth; j < n; ++j) {
            if (!MayBeat(a, depth, prefixCost + rest, best)) {
                return;
            }
            const Type weakest = LeastFeasible(a, j, least[j], m_upper[j]);
            rest += m_cost[j][weakest] - m_cost[j][least[j]];
            least[j] = weakest;
        }
        const std::size_t i = depth;
        const double restAfter = rest - m_cost[i][least[i]];
        // The strongest type worth trying: more copper here could not beat the best.
        Type useful = least[i];
        while (useful < m_upper[i] &&
               WithinBest(prefixCost + m_cost[i][useful + 1] + restAfter, best)) {
            ++useful;
        }
        if (m_twin[i] >= 0) {
            useful = std::min(useful, a[std::size_t(m_twin[i])]);
        }
        for (Type t = least[i]; t <= useful; ++t) {
            a[i] = t;
            const double cost = prefixCost + m_cost[i][t];
            if (MayBeat(a, depth + 1, cost + restAfter, best)) {
                Branch(a, depth + 1, cost, least, best);
            }
        }
        a[i] = m_upper[i];
    }

    Z9KModel m_work;
    std::vector<int> m_runs;
    std::vector<CableType> m_types;
    double m_need;
    const SizingOptions& m_options;
    HeadroomEvaluator m_evaluate;
    Type m_top = 0;
    std::vector<std::vector<double>> m_cost; // [run][type]: length x cross section
    std::vector<int> m_twin;                 // [run]: the interchangeable run before it, or -1
    Assignment m_upper;                      // each run's strongest type worth trying
    Assignment m_least;                      // each run's least type, the rest strongest
    std::map<Assignment, Headroom> m_cache;
    std::size_t m_evaluations = 0;
};

} // namespace

RunByRunAnswer RunByRunSizing(const Z9KModel& model, const CableFamily& family,
                              const SizingOptions& options, std::size_t solveLimit) {
    std::atomic<bool> stop = false;
    std::size_t solves = 0;
    SizingOptions limited = options;
    limited.cancel = &stop;
    limited.headroom = [&](const Z9KModel& m) {
        if (++solves >= solveLimit) {
            stop = true;
        }
        return options.headroom ? options.headroom(m) : ExactHeadroom(m);
    };
    const std::vector<int> runs = SizableRuns(model, options.kept);
    Sizer sizer(model, runs, CandidateTypes(family), limited);
    Candidate best;
    RunByRunAnswer answer;
    try {
        sizer.Solve(best);
        answer.finished = true;
    } catch (const Cancelled&) {
    }
    answer.evaluations = sizer.Evaluations();
    answer.feasible = best.found;
    if (best.found) {
        answer.copper = best.copper;
        for (const Type t : best.choice) {
            answer.types.push_back(sizer.Types()[t].name);
        }
    }
    return answer;
}

} // namespace z9k::test
