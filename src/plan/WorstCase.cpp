#include "plan/WorstCase.h"

#include "base/Wording.h"
#include "model/CheckRules.h"
#include "model/ExactCheck.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace z9k {
namespace {

// A voltage as the status line gives it: to the centivolt, as a planner reads it.
constexpr int kStatusVoltageDecimals = 2;

// What breaks a limit, in words; nothing when every limit is kept.
std::optional<std::string> BrokenLimit(const ExactResult& exact, std::string_view sep) {
    if (!exact.solvable) {
        return Translate("z9k::WorstCase", "no operating point, the load is more than the line "
                                           "can carry");
    }
    if (!exact.imaxOk) {
        return Substitute(Translate("z9k::WorstCase", "I(max) %1"),
                          {AmpsText(exact.imax, kExactDecimals, sep)});
    }
    int lowest = -1;
    int broken = -1;
    for (int k = 0; k < kSlotCount; ++k) {
        const ExactSlot& s = exact.slots[std::size_t(k)];
        if (!s.shown || s.ok) {
            continue;
        }
        if (!s.connected) {
            broken = broken < 0 ? k : broken;
        } else if (lowest < 0 || s.voltage < exact.slots[std::size_t(lowest)].voltage) {
            lowest = k;
        }
    }
    if (lowest >= 0) {
        return Substitute(
            Translate("z9k::WorstCase", "U(in,min) %1 at slot %2"),
            {VoltsText(exact.slots[std::size_t(lowest)].voltage, kStatusVoltageDecimals, sep),
             std::to_string(lowest + 1)});
    }
    if (broken >= 0) {
        return Substitute(Translate("z9k::WorstCase", "slot %1 has no path to the CCU"),
                          {std::to_string(broken + 1)});
    }
    return std::nullopt;
}

// "Worst case (36.0 V, 60 °C): "
std::string Head(const Conditions& conditions, std::string_view sep) {
    return Substitute(
        Translate("z9k::WorstCase", "Worst case (%1, %2): "),
        {SupplyText(conditions.supplyVoltage, sep), TemperatureText(conditions.temperature, sep)});
}

// The verdict where the exact check gives no figures, and why.
WorstCaseVerdict WithoutFigures(const Conditions& conditions, std::string_view problem,
                                std::string_view sep) {
    WorstCaseVerdict v;
    v.conditions = conditions;
    v.text = Head(conditions, sep) +
             Substitute(Translate("z9k::WorstCase", "no figures: %1"), {std::string(problem)});
    return v;
}

// The verdict of `exact`, the operating point with its headroom under `conditions`.
WorstCaseVerdict Judge(const Conditions& conditions, const ExactResult& exact,
                       std::string_view sep) {
    WorstCaseVerdict v;
    v.conditions = conditions;
    const std::string head = Head(conditions, sep);
    if (const auto broken = BrokenLimit(exact, sep)) {
        v.text = head + Substitute(Translate("z9k::WorstCase", "out of limits: %1"), {*broken});
        return v;
    }
    v.within = true;
    const std::optional<double> factor = exact.headroom.limitFactor;
    if (!factor || std::isinf(*factor)) {
        v.text = head + Translate("z9k::WorstCase", "within limits, no load breaks a limit");
    } else {
        // Down to the whole per cent; a factor of 1.22 reads 22 %, not the 21 % that its
        // binary form, a hair below, would give.
        const double reserve = std::floor((*factor - 1.0) * 100.0 + 1e-9);
        v.text = head + Substitute(Translate("z9k::WorstCase", "within limits, reserve %1 %"),
                                   {FormatFixed(std::max(reserve, 0.0), 0, sep)});
    }
    return v;
}

} // namespace

WorstCaseVerdict JudgeWorstCase(const Z9KModel& model, std::string_view sep) {
    try {
        return Judge(model.WorstCase, RunExactCheck(model, model.WorstCase), sep);
    } catch (const ConditionsError& e) {
        return WithoutFigures(model.WorstCase, e.what(), sep);
    } catch (const ArithmeticError& e) {
        return WithoutFigures(model.WorstCase, e.what(), sep);
    }
}

WorstCaseVerdict JudgeWorstCase(const CableSchedule& schedule, std::string_view sep) {
    if (!schedule.problem.empty()) {
        return WithoutFigures(schedule.conditions, schedule.problem, sep);
    }
    return Judge(schedule.conditions, schedule.exact, sep);
}

} // namespace z9k
