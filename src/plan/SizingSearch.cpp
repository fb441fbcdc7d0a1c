#include "plan/SizingSearch.h"

#include "model/SystemCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace z9k {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::size_t kProgressEvery = 32; // exact solves between progress calls
constexpr int kShareSteps = 8;             // halvings of the first answer's share

// Thrown between exact solves once the caller asks to stop or the time is up.
struct Stopped {
    bool timedOut = false;
};

double LimitValue(const Headroom& headroom) {
    return headroom.limitFactor.value_or(kInfinity);
}

using Type = std::uint16_t;

// The most runs one unit of the search takes: a slot's path crosses every column once at
// most, so a segment has no more; a longer one would be searched in parts.
constexpr std::size_t kUnitRuns = kColumns;

// One way to cable a segment: a type per run of it. Held in place, so that the many
// points a frontier is grown from are copied and sorted without the heap.
struct Point {
    double copper = 0.0;     // sum of length x cross section, m * mm^2
    double resistance = 0.0; // sum of length x ohm/km
    std::array<Type, kUnitRuns> types{};
};

// Runs in series that the same slots' paths cross, or a part of them when all together
// would grow too large a frontier: the search takes each as one unit.
struct Segment {
    std::vector<std::size_t> runs; // positions in the list of sized runs
    // The combinations no other beats: less copper (beyond any tie) and no more
    // resistance. Sorted by copper, so the resistance never grows along it: a later point
    // never breaks a limit an earlier one keeps.
    std::vector<Point> frontier;
};

// The combinations of a segment's runs worth trying. Runs of the same length in one
// segment are interchangeable; of the ways they share their types, the rule of the
// stronger cable first wants the one whose types do not grow along them, so no other is
// made. A combination stays unless another has less copper by more than `tie` and no more
// resistance: with equal copper a higher resistance may still win on the tie rules.
// None when a step would grow more than `growth` combinations (its run's types times the
// points before).
std::optional<std::vector<Point>> Frontier(const std::vector<double>& lengths,
                                           const std::vector<CableType>& types, double tie,
                                           std::size_t growth) {
    std::vector<int> twin(lengths.size(), -1);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        for (std::size_t j = i; j-- > 0;) {
            if (lengths[j] == lengths[i]) {
                twin[i] = int(j);
                break;
            }
        }
    }
    std::vector<Point> points(1);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (points.size() * types.size() > growth) {
            return std::nullopt;
        }
        std::vector<Point> grown;
        grown.reserve(points.size() * types.size());
        for (const Point& p : points) {
            const Type top =
                twin[i] >= 0 ? p.types[std::size_t(twin[i])] : static_cast<Type>(types.size() - 1);
            for (Type t = 0; t <= top; ++t) {
                Point q = p;
                q.copper += lengths[i] * types[t].crossSection;
                q.resistance += lengths[i] * types[t].ohmPerKm;
                q.types[i] = t;
                grown.push_back(q);
            }
        }
        std::stable_sort(grown.begin(), grown.end(), [](const Point& a, const Point& b) {
            return a.copper != b.copper ? a.copper < b.copper : a.resistance > b.resistance;
        });
        // Keep what no point with clearly less copper beats in resistance.
        points.clear();
        double leastResistance = kInfinity; // over the points with clearly less copper
        std::size_t below = 0;
        for (std::size_t k = 0; k < grown.size(); ++k) {
            while (below < k && grown[below].copper < grown[k].copper - tie) {
                leastResistance = std::min(leastResistance, grown[below].resistance);
                ++below;
            }
            if (grown[k].resistance < leastResistance) {
                points.push_back(grown[k]);
            }
        }
    }
    // Copper within a tie of the point before counts as equal (sums of the same figures in
    // another order may differ in the last bit): such points go by falling resistance, so
    // the resistance never grows along the list. A point beyond the tie of every point
    // before it has less resistance than all of them, or it would not be here.
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i + 1;
        while (j < points.size() && points[j].copper - points[j - 1].copper <= tie) {
            ++j;
        }
        std::stable_sort(
            points.begin() + std::ptrdiff_t(i), points.begin() + std::ptrdiff_t(j),
            [](const Point& a, const Point& b) { return a.resistance > b.resistance; });
        i = j;
    }
    return points;
}

class Search {
public:
    Search(const Z9KModel& model, const std::vector<int>& runs, const std::vector<CableType>& types,
           const SizingSearchSettings& settings)
        : m_work(model), m_runs(runs), m_types(types), m_settings(settings) {
        double most = 0.0;
        for (const int cell : runs) {
            m_length.push_back(model.cell(cell).laenge);
            most += m_length.back() * types.back().crossSection;
        }
        // A difference of copper within one segment beyond this is one of the total too.
        const double tie = 1e-9 * std::max(1.0, most);
        // Segments: the runs of one crossing set, ordered by how many slots cross them (the
        // trunk first: it bounds the most), then by their first run.
        const std::array<unsigned, kCellCount> crossing = CrossingSlots(model);
        std::map<unsigned, std::size_t> index;
        std::vector<unsigned> masks;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const unsigned mask = crossing[std::size_t(runs[i])];
            const auto [at, added] = index.emplace(mask, m_segments.size());
            if (added) {
                m_segments.emplace_back();
                masks.push_back(mask);
            }
            m_segments[at->second].runs.push_back(i);
        }
        std::vector<std::size_t> order(m_segments.size());
        for (std::size_t s = 0; s < order.size(); ++s) {
            order[s] = s;
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::popcount(masks[a]) > std::popcount(masks[b]);
        });
        std::vector<Segment> segments = std::move(m_segments);
        m_segments.clear();
        for (const std::size_t s : order) {
            AddUnits(segments[s].runs, tie);
        }
        m_segmentOfRun.assign(runs.size(), 0);
        m_placeOfRun.assign(runs.size(), 0);
        for (std::size_t s = 0; s < m_segments.size(); ++s) {
            const Segment& segment = m_segments[s];
            for (std::size_t k = 0; k < segment.runs.size(); ++k) {
                m_segmentOfRun[segment.runs[k]] = s;
                m_placeOfRun[segment.runs[k]] = k;
            }
            m_top.push_back(static_cast<Index>(segment.frontier.size() - 1));
            m_memory.frontierPoints += segment.frontier.size();
            m_memory.largestFrontier = std::max(m_memory.largestFrontier, segment.frontier.size());
            m_memory.frontierBytes += segment.frontier.capacity() * sizeof(Point);
        }
        m_memory.segments = m_segments.size();
    }

    SizingSearchOutcome Run() {
        SizingSearchOutcome outcome;
        try {
            Solve();
            outcome.proven = true;
        } catch (const Stopped& stopped) {
            outcome.cancelled = !stopped.timedOut;
            outcome.timedOut = stopped.timedOut;
        }
        outcome.evaluations = m_evaluations;
        outcome.memory = m_memory;
        outcome.found = m_best.found;
        if (m_best.found) {
            outcome.choice = m_best.choice;
            outcome.headroom = m_best.headroom;
        } else {
            outcome.headroom = m_topHeadroom;
        }
        return outcome;
    }

private:
    // The runs of one segment as units of the search: all of them with their frontier, or
    // where that grows beyond the bound, each half as it needs. Any split keeps the answer:
    // a part of a segment carries one current as the whole does, and what no combination
    // of a part beats is all a combination of the whole can be made of.
    void AddUnits(const std::vector<std::size_t>& runs, double tie) {
        std::vector<double> lengths;
        for (const std::size_t run : runs) {
            lengths.push_back(m_length[run]);
        }
        const std::size_t growth = runs.size() == 1
                                       ? std::numeric_limits<std::size_t>::max()
                                       : std::max<std::size_t>(m_settings.bounds.frontierGrowth, 1);
        std::optional<std::vector<Point>> frontier;
        if (runs.size() <= kUnitRuns) {
            frontier = Frontier(lengths, m_types, tie, growth);
        }
        if (frontier) {
            m_segments.push_back({runs, std::move(*frontier)});
            return;
        }
        const auto half = runs.begin() + std::ptrdiff_t(runs.size() / 2);
        AddUnits({runs.begin(), half}, tie);
        AddUnits({half, runs.end()}, tie);
    }

    using Index = std::uint32_t;           // a point of a segment's frontier
    using Assignment = std::vector<Index>; // one per segment
    using Cache = std::map<Assignment, Headroom>;

    // What one entry of the cache asks of the heap: its tree node (the entry and four words
    // of links and colour) and its key's array.
    static std::size_t CacheEntryBytes(std::size_t segments) {
        return sizeof(Cache::value_type) + 4 * sizeof(void*) + segments * sizeof(Index);
    }

    struct Best {
        bool found = false;
        double copper = 0.0;
        int distinct = 0;
        SizingChoice choice;
        Assignment at;
        Headroom headroom;
    };

    Headroom Evaluate(const Assignment& a) {
        const auto found = m_cache.find(a);
        if (found != m_cache.end()) {
            return found->second;
        }
        if (m_settings.cancel && m_settings.cancel->load()) {
            throw Stopped{false};
        }
        if (m_settings.deadline &&
            (m_settings.clock ? m_settings.clock() : std::chrono::steady_clock::now()) >=
                *m_settings.deadline) {
            throw Stopped{true};
        }
        for (std::size_t s = 0; s < m_segments.size(); ++s) {
            const Segment& segment = m_segments[s];
            const Point& p = segment.frontier[a[s]];
            for (std::size_t k = 0; k < segment.runs.size(); ++k) {
                ApplyCableType(m_work.cell(m_runs[segment.runs[k]]), m_types[p.types[k]]);
            }
        }
        Headroom h = m_settings.evaluate(m_work);
        ++m_evaluations;
        if (m_settings.progress && m_evaluations % kProgressEvery == 0) {
            m_settings.progress(m_evaluations);
        }
        if (a == m_top) {
            m_topHeadroom = h;
        }
        // The cache saves solves, nothing else depends on it: a full one starts afresh, so
        // a long search holds at most bounds.cacheEntries of them.
        if (m_cache.size() >= std::max<std::size_t>(m_settings.bounds.cacheEntries, 1)) {
            m_cache.clear();
        }
        m_cache.emplace(a, h);
        if (m_cache.size() > m_memory.cacheEntries) {
            m_memory.cacheEntries = m_cache.size();
            m_memory.cacheBytes = m_cache.size() * CacheEntryBytes(a.size());
        }
        return h;
    }

    bool Feasible(const Assignment& a) { return LimitValue(Evaluate(a)) >= m_settings.need; }

    double Cost(std::size_t s, Index i) const { return m_segments[s].frontier[i].copper; }

    // The weakest point in [lo, hi] for segment s that keeps the limits with the rest of
    // `a` as it is; `hi` keeps them. `a` comes back unchanged. The limit factor changes
    // smoothly with the segment's resistance, so the next try is where the line through
    // the two ends of the bracket reaches the need (regula falsi), and halving takes over
    // when that does not shrink the bracket fast. Every answer is one the bracket proves:
    // the point below it breaks a limit.
    Index LeastFeasible(Assignment& a, std::size_t s, Index lo, Index hi) {
        const Index keep = a[s];
        const std::vector<Point>& points = m_segments[s].frontier;
        const auto factor = [&](Index i) {
            a[s] = i;
            return LimitValue(Evaluate(a));
        };
        const double need = m_settings.need;
        double fHi = factor(hi);
        double fLo = lo < hi ? factor(lo) : fHi;
        int slow = 0;
        while (lo < hi && fLo < need && hi - lo > 1) {
            Index next = lo + (hi - lo) / 2;
            if (slow < 2 && std::isfinite(fLo) && std::isfinite(fHi) && fHi > fLo) {
                const double rLo = points[lo].resistance;
                const double rHi = points[hi].resistance;
                const double target = rLo + (need - fLo) * (rHi - rLo) / (fHi - fLo);
                // The first point whose resistance is at most the target.
                const auto first =
                    std::partition_point(points.begin() + lo + 1, points.begin() + hi,
                                         [&](const Point& p) { return p.resistance > target; });
                next = Index(first - points.begin());
                next = std::clamp<Index>(next, lo + 1, hi - 1);
            }
            const Index width = hi - lo;
            const double f = factor(next);
            if (f >= need) {
                hi = next;
                fHi = f;
            } else {
                lo = next;
                fLo = f;
            }
            slow = 2 * (hi - lo) > width ? slow + 1 : 0;
        }
        a[s] = keep;
        return fLo >= need ? lo : hi;
    }

    static bool Tolerably(double a, double b) {
        return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
    }

    bool WithinBest(double copper) const {
        return !m_best.found || copper <= m_best.copper || Tolerably(copper, m_best.copper);
    }

    SizingChoice ChoiceOf(const Assignment& a) const {
        SizingChoice choice(m_runs.size());
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            const std::size_t s = m_segmentOfRun[i];
            choice[i] = m_segments[s].frontier[a[s]].types[m_placeOfRun[i]];
        }
        return choice;
    }

    // Whether a plan whose segments before `decided` are those of `a` and which has at
    // least `lowerBound` copper may still beat the best: less copper, or as much with
    // fewer types, or as many with the stronger type at the first run that differs.
    bool MayBeat(const Assignment& a, std::size_t decided, double lowerBound) const {
        if (!m_best.found ||
            (lowerBound < m_best.copper && !Tolerably(lowerBound, m_best.copper))) {
            return true;
        }
        if (!Tolerably(lowerBound, m_best.copper)) {
            return false;
        }
        std::vector<char> seen(m_types.size(), 0);
        int distinct = 0;
        for (std::size_t s = 0; s < decided; ++s) {
            const Segment& segment = m_segments[s];
            for (std::size_t k = 0; k < segment.runs.size(); ++k) {
                const Type t = segment.frontier[a[s]].types[k];
                if (!seen[t]) {
                    seen[t] = true;
                    ++distinct;
                }
            }
        }
        if (distinct != m_best.distinct) {
            return distinct < m_best.distinct;
        }
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            const std::size_t s = m_segmentOfRun[i];
            if (s >= decided) {
                return true; // not chosen yet: it may still be the stronger
            }
            const Type t = m_segments[s].frontier[a[s]].types[m_placeOfRun[i]];
            if (t != m_best.choice[i]) {
                return t > m_best.choice[i];
            }
        }
        return true;
    }

    // A plan that keeps the limits (it has been solved so).
    void Offer(const Assignment& a) {
        const SizingChoice choice = ChoiceOf(a);
        double copper = 0.0;
        for (std::size_t i = 0; i < choice.size(); ++i) {
            copper += m_length[i] * m_types[choice[i]].crossSection;
        }
        SizingChoice sorted = choice;
        std::sort(sorted.begin(), sorted.end());
        const int distinct = int(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
        bool better = !m_best.found;
        if (!better) {
            if (!Tolerably(copper, m_best.copper)) {
                better = copper < m_best.copper;
            } else if (distinct != m_best.distinct) {
                better = distinct < m_best.distinct;
            } else {
                better = std::lexicographical_compare(m_best.choice.begin(), m_best.choice.end(),
                                                      choice.begin(), choice.end());
            }
        }
        if (better) {
            m_best = {true, copper, distinct, choice, a, Evaluate(a)};
            if (m_settings.better) {
                m_settings.better(choice, m_best.headroom);
            }
        }
    }

    void Solve() {
        const std::size_t n = m_segments.size();
        if (!Feasible(m_top)) {
            return;
        }
        // Each segment's least point with every other at its strongest: no plan that
        // keeps the limits has a weaker one there, by the monotony.
        Assignment least(n, 0);
        Assignment probe = m_top;
        for (std::size_t s = 0; s < n; ++s) {
            least[s] = LeastFeasible(probe, s, 0, m_top[s]);
        }
        if (Feasible(least)) {
            // Nothing has less copper, but other points of the same copper may win the ties.
            OfferBestOf(Node{0, least, m_top, 0.0});
            return;
        }
        Offer(m_top);
        // A first answer: every segment as far from its least point's resistance towards
        // its strongest's, the same share for all, the least share (within 1/256) that
        // keeps the limits.
        Assignment greedy = m_top;
        double weak = 0.0;   // the share of `least`, which breaks a limit
        double strong = 1.0; // a share that keeps the limits
        for (int step = 0; step < kShareSteps; ++step) {
            const double share = (weak + strong) / 2.0;
            const Assignment shared = Shared(least, share);
            if (Feasible(shared)) {
                strong = share;
                greedy = shared;
            } else {
                weak = share;
            }
        }
        Offer(greedy);
        // From there each segment in turn steps halfway down to its least point while the
        // limits allow, round after round, so the voltage the limits leave is shared among
        // the segments.
        std::vector<std::size_t> turn(n);
        for (bool lowered = true; lowered;) {
            lowered = false;
            for (std::size_t s = 0; s < n; ++s) {
                turn[s] = s;
            }
            std::stable_sort(turn.begin(), turn.end(), [&](std::size_t x, std::size_t y) {
                return Cost(x, greedy[x]) - Cost(x, least[x]) >
                       Cost(y, greedy[y]) - Cost(y, least[y]);
            });
            for (const std::size_t s : turn) {
                if (greedy[s] > least[s]) {
                    const Index keep = greedy[s];
                    greedy[s] = least[s] + (keep - least[s]) / 2;
                    if (Feasible(greedy)) {
                        lowered = true;
                    } else if (keep - greedy[s] > 1) {
                        greedy[s] = keep - 1;
                        if (Feasible(greedy)) {
                            lowered = true;
                        } else {
                            greedy[s] = keep;
                        }
                    } else {
                        greedy[s] = keep;
                    }
                }
            }
        }
        Offer(greedy);
        Node root{0, least, m_top, 0.0};
        if (Prepare(root)) {
            Branch(root);
        }
    }

    // Each segment's least point from `least` up whose resistance is at most `share` of
    // the way from that of least[s] to that of its strongest point.
    Assignment Shared(const Assignment& least, double share) const {
        Assignment a(m_segments.size());
        for (std::size_t s = 0; s < a.size(); ++s) {
            const std::vector<Point>& points = m_segments[s].frontier;
            const double weakest = points[least[s]].resistance;
            const double target = weakest + share * (points[m_top[s]].resistance - weakest);
            const auto first =
                std::partition_point(points.begin() + least[s], points.begin() + m_top[s],
                                     [&](const Point& p) { return p.resistance > target; });
            a[s] = Index(first - points.begin());
        }
        return a;
    }

    // A part of the search: the segments before `depth` are chosen (least = upper there),
    // and every plan below it has each other segment s between least[s] and upper[s].
    struct Node {
        std::size_t depth = 0;
        Assignment least;
        Assignment upper;
        double bound = 0.0; // no plan below has less copper
    };

    // Narrows a node's bounds until they hold still: more copper than the best allows
    // lowers a segment's upper point; weaker upper points raise the others' least ones.
    // False when nothing below the node can beat the best or keep the limits.
    bool Prepare(Node& node) {
        const std::size_t n = m_segments.size();
        Assignment a = node.upper;
        for (bool changed = true; changed;) {
            changed = false;
            double total = 0.0;
            for (std::size_t s = 0; s < n; ++s) {
                total += Cost(s, node.least[s]);
            }
            node.bound = total;
            for (std::size_t s = 0; s < node.depth; ++s) {
                a[s] = node.least[s];
            }
            if (!MayBeat(a, node.depth, total)) {
                return false;
            }
            for (std::size_t s = node.depth; s < n; ++s) {
                Index& upper = node.upper[s];
                while (upper > node.least[s] &&
                       !WithinBest(total - Cost(s, node.least[s]) + Cost(s, upper))) {
                    --upper;
                }
                a[s] = upper;
            }
            if (!Feasible(a)) {
                return false; // nothing within the bounds keeps the limits
            }
            for (std::size_t s = node.depth; s < n; ++s) {
                const Index weakest = LeastFeasible(a, s, node.least[s], node.upper[s]);
                if (weakest != node.least[s]) {
                    changed = true;
                    node.least[s] = weakest;
                }
            }
        }
        return true;
    }

    // A node whose every plan keeps the limits: its least one does, so by the monotony
    // every other does too. The best of them by the copper and the tie rules, with no
    // exact solve but one for each better plan it offers.
    void OfferBestOf(const Node& node) {
        Assignment a = node.least;
        double bound = 0.0;
        for (std::size_t s = 0; s < a.size(); ++s) {
            bound += Cost(s, a[s]);
        }
        OfferBestFrom(node, a, node.depth, bound);
    }

    // The segments before `s` are chosen in `a`, the others stand at their least; `bound`
    // is the copper of that.
    void OfferBestFrom(const Node& node, Assignment& a, std::size_t s, double bound) {
        if (s == a.size()) {
            Offer(a);
            return;
        }
        const double others = bound - Cost(s, node.least[s]);
        for (Index i = node.least[s]; i <= node.upper[s]; ++i) {
            const double copper = others + Cost(s, i);
            if (!WithinBest(copper)) {
                break; // the copper grows along the frontier
            }
            a[s] = i;
            if (MayBeat(a, s + 1, copper)) {
                OfferBestFrom(node, a, s + 1, copper);
            }
        }
        a[s] = node.least[s];
    }

    // A prepared node. Its children (the points of its next segment) are prepared first
    // and searched in the order of their bounds, so the first plans found are good ones
    // and cut the rest short.
    void Branch(const Node& node) {
        const std::size_t n = m_segments.size();
        bool single = true;
        for (std::size_t s = node.depth; s < n; ++s) {
            single = single && node.least[s] == node.upper[s];
        }
        if (single) {
            Offer(node.upper); // solved in Prepare: it keeps the limits
            return;
        }
        // The strongest point of the next segment first: the others keep the most room,
        // so the first plans found are good ones and cut the rest short.
        const std::size_t d = node.depth;
        Assignment a(n);
        for (std::size_t s = 0; s < d; ++s) {
            a[s] = node.least[s];
        }
        double rest = 0.0; // every segment but d at its least
        for (std::size_t s = 0; s < n; ++s) {
            rest += s == d ? 0.0 : Cost(s, node.least[s]);
        }
        for (Index i = node.upper[d] + 1; i-- > node.least[d];) {
            a[d] = i;
            if (!MayBeat(a, d + 1, rest + Cost(d, i))) {
                continue;
            }
            Node child = node;
            child.depth = d + 1;
            child.least[d] = child.upper[d] = i;
            if (Prepare(child)) {
                Branch(child);
            }
        }
    }

    Z9KModel m_work;
    const std::vector<int>& m_runs;
    const std::vector<CableType>& m_types;
    const SizingSearchSettings& m_settings;
    std::vector<double> m_length; // per run
    std::vector<Segment> m_segments;
    std::vector<std::size_t> m_segmentOfRun;
    std::vector<std::size_t> m_placeOfRun; // the run's place in its segment
    Assignment m_top;                      // every segment's strongest point
    Cache m_cache;
    std::optional<Headroom> m_topHeadroom; // of the strongest types, once solved
    std::size_t m_evaluations = 0;
    SizingMemory m_memory;
    Best m_best;
};

} // namespace

SizingSearchOutcome SearchLeastCopper(const Z9KModel& model, const std::vector<int>& runs,
                                      const std::vector<CableType>& types,
                                      const SizingSearchSettings& settings) {
    Search search(model, runs, types, settings);
    return search.Run();
}

} // namespace z9k
