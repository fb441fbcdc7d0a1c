#include "plan/CableSizing.h"
#include "model/NumberFormat.h"

#include "model/SystemCheck.h"
#include "plan/SizingSearch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

namespace z9k {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargestReserve = 10.0;

void CheckReserve(double reserve) {
    if (!std::isfinite(reserve) || reserve < 0.0 || reserve > kLargestReserve) {
        throw std::invalid_argument("reserve " + ShortestText(reserve) +
                                    " lies outside 0 to 10 (0 % to 1000 %)");
    }
}

// The limit factor as a number: a network that draws no power has no limit to reach.
double LimitValue(const Headroom& headroom) {
    return headroom.limitFactor.value_or(kInfinity);
}

// Whether a slot's path counts: it reaches the CCU, and a speaker sits there or the slot
// draws power (a project file may hold power without a speaker).
bool SlotCounts(const Z9KModel& model, int slot, const SlotPath& path) {
    const TKR_XX& s = model.slot(slot);
    return !path.broken && (s.typ > 0 || s.leistung_PA != 0.0 || s.leitsung_DSP != 0.0);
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

void CheckInputs(const CableFamily& family, double reserve) {
    if (family.types.empty()) {
        throw std::invalid_argument("the cable family \"" + family.id + "\" has no cable types");
    }
    for (const CableType& type : family.types) {
        if (const auto problem = CableTypeProblem(type)) {
            throw std::invalid_argument("cable type \"" + type.name + "\": " + *problem);
        }
    }
    CheckReserve(reserve);
}

// The name of the family's type whose values the run holds exactly, or "custom".
std::string FamilyNameOfRun(const CableFamily& family, const TLeitung& run) {
    for (const CableType& type : family.types) {
        TLeitung typed = run;
        ApplyCableType(typed, type);
        if (typed == run) {
            return type.name;
        }
    }
    return std::string(kCustomCableName);
}

double CopperOfRuns(const Z9KModel& model, const std::vector<int>& runs) {
    double kg = 0.0;
    for (const int cell : runs) {
        kg += CopperKg(model.cell(cell).laenge, model.cell(cell).querschnitt);
    }
    return kg;
}

// A copy of the network with every slot's power scaled by `factor`.
Z9KModel ScaledLoad(Z9KModel model, double factor) {
    for (TKR_XX& s : model.LautsprecherListe) {
        s.leistung_PA *= factor;
        s.leitsung_DSP *= factor;
    }
    return model;
}

// Why the strongest cables cannot keep the reserve: the limit that binds first as the
// load grows, and its loudspeaker.
void Diagnose(const Z9KModel& strongest, const Headroom& headroom, const SizingOptions& options,
              SizingResult& result) {
    const double factor = LimitValue(headroom);
    result.reachableReserve = factor - 1.0;
    for (int k = 0; k < kSlotCount; ++k) {
        if (strongest.slot(k).typ > 0 && WalkSlotPath(strongest, k).broken) {
            result.limit = SizingLimit::NoPath;
            result.slot = k;
            return;
        }
    }
    if (headroom.collapseFactor && factor >= *headroom.collapseFactor * (1.0 - 1e-9)) {
        result.limit = SizingLimit::Collapse;
        return;
    }
    const ExactResult point = options.operatingPoint
                                  ? options.operatingPoint(ScaledLoad(strongest, factor))
                                  : ExactOperatingPoint(ScaledLoad(strongest, factor));
    if (!point.solvable) {
        result.limit = SizingLimit::Collapse;
        return;
    }
    // At the limit factor the binding figure sits on its limit; the smallest relative
    // margin finds it.
    result.limit = SizingLimit::MaxCurrent;
    double smallest = CurrentMargin(point.imax) / kMaxCurrent;
    for (int k = 0; k < kSlotCount; ++k) {
        const ExactSlot& s = point.slots[std::size_t(k)];
        if (s.shown && s.connected && VoltageMargin(s.voltage) / kMinVoltage < smallest) {
            smallest = VoltageMargin(s.voltage) / kMinVoltage;
            result.limit = SizingLimit::SlotVoltage;
            result.slot = k;
        }
    }
}

} // namespace

std::vector<int> SizableRuns(const Z9KModel& model, const std::set<int>& kept) {
    std::array<bool, kCellCount> onPath{};
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotPath path = WalkSlotPath(model, k);
        if (SlotCounts(model, k, path)) {
            for (const int cell : path.visited()) {
                onPath[std::size_t(cell)] = true;
            }
        }
    }
    std::vector<int> runs;
    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& cell = model.cell(i);
        if (onPath[std::size_t(i)] && cell.typ == Leitung_Horizontal && cell.laenge > 0.0 &&
            !kept.contains(i)) {
            runs.push_back(i);
        }
    }
    return runs;
}

SizingResult SizeCables(const Z9KModel& model, const CableFamily& family,
                        const SizingOptions& options) {
    CheckInputs(family, options.reserve);
    SizingResult result;
    result.family = family.id;
    result.reserve = options.reserve;

    const std::vector<int> runs = SizableRuns(model, options.kept);
    result.copperBeforeKg = CopperOfRuns(model, runs);
    const std::vector<CableType> types = CandidateTypes(family);
    std::vector<std::string> from;
    for (const int cell : runs) {
        from.push_back(options.cableName ? options.cableName(model.cell(cell))
                                         : FamilyNameOfRun(family, model.cell(cell)));
    }
    // The runs with these types, their copper after, and nothing else of the result.
    const auto fill = [&](SizingResult& r, const SizingChoice& choice) {
        r.runs.clear();
        Z9KModel after = model;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const TLeitung& cell = model.cell(runs[i]);
            SizedRun run;
            run.cell = runs[i];
            run.length = cell.laenge;
            run.from = from[i];
            run.to = types[choice[i]];
            ApplyCableType(after.cell(runs[i]), run.to);
            run.changed = !(after.cell(runs[i]) == cell);
            r.runs.push_back(std::move(run));
        }
        r.copperAfterKg = CopperOfRuns(after, runs);
        return after;
    };

    SizingSearchSettings settings;
    settings.need = 1.0 + options.reserve;
    if (options.headroom) {
        settings.evaluate = options.headroom;
    } else {
        settings.evaluate = [](const Z9KModel& m) { return ExactHeadroom(m); };
    }
    settings.cancel = options.cancel;
    if (options.timeLimit) {
        settings.clock = options.clock;
        settings.deadline =
            (options.clock ? options.clock() : std::chrono::steady_clock::now()) +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(*options.timeLimit);
    }
    settings.progress = options.progress;
    settings.bounds = options.bounds;
    if (options.better) {
        settings.better = [&](const SizingChoice& choice, const Headroom& headroom) {
            SizingResult plan;
            plan.family = result.family;
            plan.reserve = result.reserve;
            plan.feasible = true;
            plan.copperBeforeKg = result.copperBeforeKg;
            fill(plan, choice);
            plan.limitFactorAfter = headroom.limitFactor;
            options.better(plan);
        };
    }
    const SizingSearchOutcome outcome = SearchLeastCopper(model, runs, types, settings);
    result.evaluations = outcome.evaluations;
    result.memory = outcome.memory;
    result.cancelled = outcome.cancelled || outcome.timedOut;
    result.timedOut = outcome.timedOut;
    result.proven = outcome.proven;
    result.feasible = outcome.found;

    const SizingChoice strongest(runs.size(), static_cast<std::uint16_t>(types.size() - 1));
    const Z9KModel after = fill(result, outcome.found ? outcome.choice : strongest);
    if (!outcome.found && !outcome.proven) {
        result.copperAfterKg = 0.0; // stopped before any plan: nothing to show
        return result;
    }
    result.limitFactorAfter = outcome.headroom->limitFactor;
    if (!result.feasible) {
        Diagnose(after, *outcome.headroom, options, result);
    }
    return result;
}

Z9KModel ApplySizing(const Z9KModel& model, const SizingResult& result) {
    Z9KModel after = model;
    for (const SizedRun& run : result.runs) {
        ApplyCableType(after.cell(run.cell), run.to);
    }
    return after;
}

std::vector<RunLengthLimit> LongestRunLengths(const Z9KModel& model, double reserve,
                                              const HeadroomEvaluator& headroom) {
    CheckReserve(reserve);
    const HeadroomEvaluator evaluate =
        headroom ? headroom : [](const Z9KModel& m) { return ExactHeadroom(m); };
    const double need = 1.0 + reserve;
    Z9KModel work = model;
    std::vector<RunLengthLimit> limits;
    const std::array<unsigned, kCellCount> crossing = CrossingSlots(model);
    for (const int cell : SizableRuns(model)) {
        RunLengthLimit limit;
        limit.cell = cell;
        limit.length = model.cell(cell).laenge;
        // A run with the same cable and length as one before it, crossed by the same
        // slots' paths, gives the same voltages at every length: its figure is that one's.
        const TLeitung& run = model.cell(cell);
        const auto twin = std::find_if(limits.begin(), limits.end(), [&](const RunLengthLimit& l) {
            const TLeitung& other = model.cell(l.cell);
            return crossing[std::size_t(l.cell)] == crossing[std::size_t(cell)] &&
                   other.laenge == run.laenge && other.querschnitt == run.querschnitt &&
                   other.spezifisch == run.spezifisch;
        });
        if (twin != limits.end()) {
            limit.kind = twin->kind;
            limit.longest = twin->longest;
            limits.push_back(limit);
            continue;
        }
        double& length = work.cell(cell).laenge;
        // The margin of the limit factor over the need at length x; it falls as x grows.
        const auto margin = [&](double x) {
            length = x;
            return LimitValue(evaluate(work)) - need;
        };
        // The limits kept at the length now, or failing that at length 0.
        double lo = limit.length;
        double gLo = margin(lo);
        double hi = lo;
        double gHi = gLo;
        if (gLo < 0.0) {
            lo = 0.0;
            gLo = margin(lo);
        }
        if (gLo < 0.0) {
            limit.kind = RunLengthLimit::Kind::NoLength;
        } else {
            // A bracket [lo, hi] with the limits kept at lo and broken at hi: the next
            // try lies half as far again beyond where the last two margins point, or 8
            // times as far out when they do not point anywhere.
            double previous = 0.0;
            double gPrevious = kInfinity;
            while (gHi >= 0.0 && hi < kLongestLength) {
                double next = 8.0 * std::max(hi, 1.0);
                if (std::isfinite(gPrevious) && gPrevious > gHi) {
                    const double guess = hi + 1.5 * (hi - previous) * gHi / (gPrevious - gHi);
                    next = std::clamp(guess, hi + 1.0, 8.0 * std::max(hi, 1.0));
                }
                previous = hi;
                gPrevious = gHi;
                lo = hi;
                gLo = gHi;
                hi = std::min(next, kLongestLength);
                gHi = margin(hi);
            }
            if (gHi >= 0.0) {
                limit.kind = RunLengthLimit::Kind::AnyLength;
            } else {
                // Regula falsi with the Illinois weights, every estimate at least a
                // quarter tolerance inside the bracket, and a halving whenever the
                // bracket did not halve in three steps.
                int side = 0;
                int sinceHalved = 0;
                double widthThen = hi - lo;
                while (hi - lo > kLengthTolerance) {
                    double x = lo + (hi - lo) / 2.0;
                    if (sinceHalved < 3 && std::isfinite(gLo) && std::isfinite(gHi)) {
                        x = lo + (hi - lo) * gLo / (gLo - gHi);
                    }
                    x = std::clamp(x, lo + kLengthTolerance / 4.0, hi - kLengthTolerance / 4.0);
                    const double g = margin(x);
                    if (g >= 0.0) {
                        lo = x;
                        gLo = g;
                        if (side == 1) {
                            gHi /= 2.0;
                        }
                        side = 1;
                    } else {
                        hi = x;
                        gHi = g;
                        if (side == -1) {
                            gLo /= 2.0;
                        }
                        side = -1;
                    }
                    if (hi - lo <= widthThen / 2.0) {
                        widthThen = hi - lo;
                        sinceHalved = 0;
                    } else {
                        ++sinceHalved;
                    }
                }
                limit.kind = RunLengthLimit::Kind::UpTo;
                limit.longest = lo;
            }
        }
        length = limit.length;
        limits.push_back(limit);
    }
    return limits;
}

} // namespace z9k
