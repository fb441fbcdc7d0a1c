/*
 * Builds the two pictures from a model. The voltage profile walks each placed loudspeaker's slot
 * path backwards from the CCU and subtracts each horizontal run's exact drop. The load curve
 * samples the exact load sweep and takes the lowest connected loudspeaker voltage at each factor.
 * DescribeProfilePictures produces both, and turns an arithmetic or conditions error into an error
 * text with empty pictures.
 */
#include "model/VoltageProfile.h"

#include <algorithm>

namespace z9k {

VoltageProfile DescribeVoltageProfile(const Z9KModel& model, const Conditions& conditions,
                                      const ExactResult& exact, const CheckResult* eight) {
    VoltageProfile profile;
    profile.solvable = exact.solvable;
    profile.supplyVoltage = conditions.supplyVoltage;
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = model.slot(k);
        // Slots with typ 0 or less hold no loudspeaker and get no entry, so speakers lists only
        // placed loudspeakers, in slot order.
        if (slot.typ <= 0) {
            continue;
        }
        SpeakerProfile speaker;
        speaker.slot = k;
        speaker.model = slot.ls_name;
        // The eight passes' figure is kept only when they settled; a null or unsettled check
        // leaves it empty.
        if (eight && eight->settled) {
            speaker.eightPasses = eight->slots[std::size_t(k)].voltage;
        }
        const SlotPath path = WalkSlotPath(model, k);
        speaker.connected = !path.broken;
        if (exact.solvable && speaker.connected) {
            // The walk goes from the loudspeaker to the CCU; the picture the other way.
            double distance = 0.0;
            double voltage = conditions.supplyVoltage;
            // The first point is the CCU at 0 m and the supply voltage; cell -1 marks it.
            speaker.points.push_back({0.0, voltage, -1});
            const auto cells = path.visited();
            for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
                const int cell = *it;
                const double drop = exact.cells[std::size_t(cell)].drop;
                // Only horizontal runs add distance and drop. A run of 0 m with a nonzero drop
                // still gets a point, at the same distance as the one before it.
                if (model.cell(cell).typ != Leitung_Horizontal ||
                    (model.cell(cell).laenge == 0.0 && drop == 0.0)) {
                    continue; // a connector or a run of 0 m: nothing changes here
                }
                distance += model.cell(cell).laenge;
                voltage -= drop;
                speaker.points.push_back({distance, voltage, cell});
            }
            if (speaker.points.size() == 1) {
                // A path of connectors only: the loudspeaker sits at the CCU.
                speaker.points.push_back({0.0, voltage, -1});
            }
            // After the last run nothing drops; the loudspeaker's own figure, as solved,
            // rather than the sum of the drops, which may differ in its last bits.
            speaker.points.back().voltage = exact.slots[std::size_t(k)].voltage;
        }
        profile.speakers.push_back(std::move(speaker));
    }
    return profile;
}

namespace {

std::optional<double> LowestLoudspeaker(const Z9KModel& model, const ExactResult& point) {
    std::optional<double> lowest;
    for (int k = 0; k < kSlotCount; ++k) {
        const ExactSlot& slot = point.slots[std::size_t(k)];
        if (model.slot(k).typ > 0 && slot.connected) {
            // Minimum over placed, connected slots: voltages 35.1 and 33.4 give 33.4. With none of
            // them, the result stays empty.
            lowest = lowest ? std::min(*lowest, slot.voltage) : slot.voltage;
        }
    }
    return lowest;
}

} // namespace

LoadCurve DescribeLoadCurve(const Z9KModel& model, const Conditions& conditions) {
    const LoadSweep sweep = ExactLoadSweep(model, conditions, kLoadCurveStep, kLoadCurveEnd);
    LoadCurve curve;
    curve.headroom = sweep.headroom;
    if (!sweep.headroom.collapseFactor) {
        return curve; // no power drawn: nothing changes with the factor
    }
    const auto markAt = [&](double factor) -> std::optional<LoadCurveMark> {
        for (const LoadSample& s : sweep.samples) {
            // A mark is found only when a sample's factor equals it exactly; otherwise that mark
            // stays empty.
            if (s.factor == factor) {
                return LoadCurveMark{factor, LowestLoudspeaker(model, s.point), s.point.imax};
            }
        }
        return std::nullopt;
    };
    for (const LoadSample& s : sweep.samples) {
        curve.points.push_back({s.factor, LowestLoudspeaker(model, s.point), s.point.imax});
    }
    curve.planned = markAt(1.0);
    if (sweep.headroom.limitFactor) {
        curve.limit = markAt(*sweep.headroom.limitFactor);
    }
    curve.collapse = markAt(*sweep.headroom.collapseFactor);
    return curve;
}

namespace {

// The pictures `describe` works out, or the error that stops it in their place.
template <typename Describe> ProfilePictures PicturesOrError(Describe describe) {
    ProfilePictures pictures;
    try {
        describe(pictures);
    } catch (const ArithmeticError& e) {
        // The pictures are reset so that a partly filled profile or curve is not kept beside the
        // error.
        pictures = ProfilePictures{};
        pictures.error = e.what();
    } catch (const ConditionsError& e) {
        pictures = ProfilePictures{};
        pictures.error = e.what();
    }
    return pictures;
}

} // namespace

ProfilePictures DescribeProfilePictures(const Z9KModel& model) {
    return PicturesOrError([&model](ProfilePictures& pictures) {
        // RunSystemCheck writes its figures into the model it is given, so it runs on a copy. The
        // exact operating point is then taken from the unchanged model.
        Z9KModel checked = model;
        const CheckResult eight = RunSystemCheck(checked);
        pictures =
            DescribeProfilePictures(model, &eight, ExactOperatingPoint(model, model.WorstCase));
    });
}

ProfilePictures DescribeProfilePictures(const Z9KModel& model, const CheckResult* eight,
                                        const ExactResult& exact) {
    return PicturesOrError([&](ProfilePictures& pictures) {
        // If the load curve throws, the profile worked out just before it is dropped too, and only
        // the error remains.
        pictures.profile = DescribeVoltageProfile(model, model.WorstCase, exact, eight);
        pictures.curve = DescribeLoadCurve(model, model.WorstCase);
    });
}

} // namespace z9k
