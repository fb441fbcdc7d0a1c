/*
 * Turns the check's voltage profile and load curve into Chart data that a window or report can
 * draw without further decisions. Each chart function first checks, in a fixed order, for an
 * error, for nothing to show and for an unsolvable network, and in those cases fills only the
 * title and message. Otherwise it builds one series per curve, dots with hover texts, and axes
 * from NiceAxis. Dashed limit lines then span those axes, so the axes must be computed before the
 * limit series. Colours come from per-slot and per-curve constants, and the limit red is kept for
 * limit lines and points beyond a limit.
 */
#include "model/ProfileCharts.h"

#include "base/Wording.h"
#include "model/CheckRules.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace z9k {
namespace {

// Blue, green, orange, purple, teal, brown: told apart on screen and on paper, and far from
// the limit's red.
constexpr std::array<ChartColour, kSlotCount> kSlotColours = {0x1F77B4, 0x2CA02C, 0xFF7F0E,
                                                              0x9467BD, 0x17A2B8, 0x8C564B};
// Colours of the load curve's two curves and its three vertical marks; only the planned load is
// drawn solid.
constexpr ChartColour kVoltageCurveColour = 0x1F77B4;
constexpr ChartColour kCurrentCurveColour = 0xFF7F0E;
constexpr ChartColour kPlannedColour = 0x404040;
constexpr ChartColour kLimitFactorColour = 0x9467BD;
constexpr ChartColour kCollapseColour = 0x000000;

// Ticks at 1, 2 or 5 times a power of ten, about `wanted` of them over [lo, hi], and the
// range widened to whole ticks.
ChartAxis NiceAxis(std::string title, double lo, double hi, int wanted) {
    // An empty or reversed range, or a NaN upper end, becomes one unit wide so the tick step is
    // positive.
    if (!(hi > lo)) {
        hi = lo + 1.0;
    }
    const double raw = (hi - lo) / wanted;
    // power is the largest power of ten not above raw. The loop picks the first of 1, 2, 5 or 10
    // times it that reaches raw, and 10 always does. Example: 0 to 103 with 6 ticks gives raw
    // 17.17, power 10 and tick 20.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double tick = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        tick = m * power;
        if (tick >= raw) {
            break;
        }
    }
    ChartAxis axis;
    axis.title = std::move(title);
    axis.tick = tick;
    // The 1e-9 nudges keep an end that already sits on a tick from moving out a whole tick through
    // rounding noise: for 0 to 103 with tick 20 the axis runs 0 to 120.
    axis.min = std::floor(lo / tick + 1e-9) * tick;
    axis.max = std::ceil(hi / tick - 1e-9) * tick;
    // Enough decimals to show the tick: tick 20 gives 0, 0.5 gives 1, 0.05 gives 2.
    axis.decimals = std::max(0, int(-std::floor(std::log10(tick) + 1e-9)));
    return axis;
}

// Slots are counted from zero in the data and shown from one.
std::string SpeakerName(const SpeakerProfile& speaker) {
    return Substitute(Translate("z9k::Charts", "Slot %1 (%2)"),
                      {std::to_string(speaker.slot + 1), speaker.model});
}

std::string LimitName(const std::string& limit) {
    return Substitute(Translate("z9k::Charts", "Limit %1"), {limit});
}

std::string NoOperatingPointMessage() {
    return Translate("z9k::Charts", "No operating point: the load is beyond what the line can "
                                    "carry, so there is no voltage to draw.");
}

} // namespace

ChartColour SlotChartColour(int slot) {
    // Out-of-range slots take the first or last colour instead of reading past the array.
    return kSlotColours[std::size_t(std::clamp(slot, 0, kSlotCount - 1))];
}

std::string ProfilePointText(const SpeakerProfile& speaker, const ProfilePoint& point,
                             std::string_view decimalSeparator) {
    const std::string distance = FormatFixed(point.distanceM, 1, decimalSeparator) + " m";
    const std::string volts = VoltsText(point.voltage, kExactDecimals, decimalSeparator);
    // A negative cell marks the point at the CCU, which has no run row or column.
    if (point.cell < 0) {
        return Substitute(Translate("z9k::Charts", "%1 at the CCU: %2, %3"),
                          {SpeakerName(speaker), distance, volts});
    }
    // Row and column are shown counted from one.
    return Substitute(Translate("z9k::Charts", "%1, run row %2, column %3: %4, %5"),
                      {SpeakerName(speaker), std::to_string(CellRow(point.cell) + 1),
                       std::to_string(CellColumn(point.cell) + 1), distance, volts});
}

Chart VoltageProfileChart(const ProfilePictures& pictures, std::string_view decimalSeparator) {
    const VoltageProfile& profile = pictures.profile;
    Chart chart;
    chart.title = Translate("z9k::Charts", "Voltage along each path");
    // Checks run in this order so that the check's error wins over an empty or unsolvable network;
    // each of these cases leaves the chart with no axes or series.
    if (!pictures.error.empty()) {
        chart.message = pictures.error;
        return chart;
    }
    if (profile.speakers.empty()) {
        chart.message = Translate("z9k::Charts", "No loudspeaker is placed.");
        return chart;
    }
    if (!profile.solvable) {
        chart.message = NoOperatingPointMessage();
        return chart;
    }
    double longest = 0.0;
    // Starting the range at the limit and the supply voltage keeps both on the vertical axis even
    // when every point lies between them.
    double lowest = kMinVoltage;
    double highest = profile.supplyVoltage;
    bool rings = false;
    for (const SpeakerProfile& speaker : profile.speakers) {
        // A loudspeaker without a path gets only a note, so it has no series and no dots.
        if (speaker.points.empty()) {
            chart.notes.push_back(
                Substitute(Translate("z9k::Charts", "%1: no path to the CCU, so no line is drawn."),
                           {SpeakerName(speaker)}));
            continue;
        }
        const ChartColour colour = SlotChartColour(speaker.slot);
        ChartSeries series;
        series.name = SpeakerName(speaker);
        series.colour = colour;
        for (const ProfilePoint& p : speaker.points) {
            series.points.push_back({p.distanceM, p.voltage});
            // A dot takes its loudspeaker's colour unless its voltage fails VoltageWithinLimit, in
            // which case it is red. The fields are position, colour, hollow, right axis and hover
            // text.
            chart.dots.push_back({{p.distanceM, p.voltage},
                                  VoltageWithinLimit(p.voltage) ? colour : kChartLimitColour,
                                  false,
                                  false,
                                  ProfilePointText(speaker, p, decimalSeparator)});
            longest = std::max(longest, p.distanceM);
            lowest = std::min(lowest, p.voltage);
            highest = std::max(highest, p.voltage);
        }
        // The eight passes' figure is drawn as a hollow ring at the loudspeaker's own distance,
        // the last point of its path, and it widens the voltage range like any other point.
        if (speaker.eightPasses) {
            const ProfilePoint& end = speaker.points.back();
            chart.dots.push_back({{end.distanceM, *speaker.eightPasses},
                                  colour,
                                  true,
                                  false,
                                  Substitute(Translate("z9k::Charts", "%1, the eight passes: %2"),
                                             {SpeakerName(speaker),
                                              VoltsText(*speaker.eightPasses, kVoltageLabelDecimals,
                                                        decimalSeparator)})});
            lowest = std::min(lowest, *speaker.eightPasses);
            highest = std::max(highest, *speaker.eightPasses);
            rings = true;
        }
        chart.series.push_back(std::move(series));
    }
    // With no series drawn, the per-loudspeaker notes would only repeat the message, so they are
    // cleared.
    if (chart.series.empty()) {
        chart.message = Translate("z9k::Charts", "No loudspeaker has a path to the CCU.");
        chart.notes.clear();
        return chart;
    }
    // A little room right of the farthest loudspeaker, so that its dot and ring show whole.
    chart.x =
        NiceAxis(Translate("z9k::Charts", "Distance from the CCU (m)"), 0.0, longest * 1.03, 6);
    // Half a volt of room below and above the extreme voltages, before rounding to ticks.
    chart.y = NiceAxis(Translate("z9k::Charts", "Voltage (V)"), lowest - 0.5, highest + 0.5, 6);
    ChartSeries limit;
    limit.name = LimitName(MinVoltageText(decimalSeparator));
    limit.colour = kChartLimitColour;
    limit.line = ChartLine::Dashed;
    // The limit line spans the rounded axis, so it can only be built after chart.x. Because it is
    // pushed last, it is drawn over the loudspeaker lines.
    limit.points = {{chart.x.min, kMinVoltage}, {chart.x.max, kMinVoltage}};
    chart.series.push_back(std::move(limit));
    if (rings) {
        chart.notes.push_back(
            Translate("z9k::Charts", "Rings: the eight passes' figure at each loudspeaker."));
    }
    return chart;
}

Chart LoadCurveChart(const ProfilePictures& pictures, std::string_view decimalSeparator) {
    const LoadCurve& curve = pictures.curve;
    Chart chart;
    chart.title = Translate("z9k::Charts", "Load curve");
    if (!pictures.error.empty()) {
        chart.message = pictures.error;
        return chart;
    }
    if (curve.points.empty()) {
        chart.message = Translate("z9k::Charts", "The network draws no power.");
        return chart;
    }
    // An unsolvable network may still know where the line collapses, and that factor is added to
    // the message.
    if (!pictures.profile.solvable) {
        chart.message = NoOperatingPointMessage();
        if (curve.collapse) {
            chart.message +=
                " " + Substitute(Translate("z9k::Charts", "The line collapses at %1 of the "
                                                          "planned load."),
                                 {FormatFixed(curve.collapse->factor, 2, decimalSeparator)});
        }
        return chart;
    }

    ChartSeries voltage;
    voltage.name = Translate("z9k::Charts", "Lowest voltage");
    voltage.colour = kVoltageCurveColour;
    ChartSeries current;
    current.name = Translate("z9k::Charts", "I(max)");
    current.colour = kCurrentCurveColour;
    current.rightAxis = true;
    double lowest = kMinVoltage;
    double highest = pictures.profile.supplyVoltage;
    // Ranges start at both limits and the supply voltage, so both dashed limit lines fall inside
    // their axes.
    double most = kMaxCurrent;
    for (const LoadCurvePoint& p : curve.points) {
        // Points without a lowest voltage still carry I(max), so the voltage series may be shorter
        // than the current series, or empty.
        if (p.minVoltage) {
            voltage.points.push_back({p.factor, *p.minVoltage});
            lowest = std::min(lowest, *p.minVoltage);
            highest = std::max(highest, *p.minVoltage);
        }
        current.points.push_back({p.factor, p.imax});
        most = std::max(most, p.imax);
    }
    // The axis ends at the last factor rounded up to a fifth, capped at kLoadCurveEnd and at least
    // 1: a last factor of 1.37 gives 1.4. The 1e-9 keeps an exact fifth such as 1.4, whose product
    // with 5 can land just above 7, from rounding up to 1.6.
    const double end =
        std::min(kLoadCurveEnd, std::ceil(curve.points.back().factor * 5.0 - 1e-9) / 5.0);
    chart.x = NiceAxis(Translate("z9k::Charts", "Load factor"), 0.0, std::max(end, 1.0), 5);
    // Load factors are fractions of the planned load, so tick labels keep at least one decimal
    // even when the ticks are whole numbers.
    chart.x.decimals = std::max(chart.x.decimals, 1);
    chart.y = NiceAxis(Translate("z9k::Charts", "Lowest loudspeaker voltage (V)"), lowest - 0.5,
                       highest + 0.5, 6);
    chart.hasRightAxis = true;
    // The current axis starts at zero and leaves 5% room above the larger of the highest current
    // and the limit.
    chart.right = NiceAxis(Translate("z9k::Charts", "I(max) (A)"), 0.0, most * 1.05, 6);

    const bool hasVoltage = !voltage.points.empty();
    // An empty voltage series is left out of the legend; the current series is always kept.
    if (hasVoltage) {
        chart.series.push_back(std::move(voltage));
    }
    chart.series.push_back(std::move(current));
    ChartSeries voltageLimit;
    voltageLimit.name = LimitName(MinVoltageText(decimalSeparator));
    voltageLimit.colour = kChartLimitColour;
    voltageLimit.line = ChartLine::Dashed;
    voltageLimit.points = {{chart.x.min, kMinVoltage}, {chart.x.max, kMinVoltage}};
    chart.series.push_back(std::move(voltageLimit));
    ChartSeries currentLimit;
    currentLimit.name = LimitName(MaxCurrentText(decimalSeparator));
    currentLimit.colour = kChartLimitColour;
    currentLimit.line = ChartLine::Dashed;
    currentLimit.rightAxis = true;
    currentLimit.points = {{chart.x.min, kMaxCurrent}, {chart.x.max, kMaxCurrent}};
    chart.series.push_back(std::move(currentLimit));

    // A vertical line at each mark, named with its figures; dots on both curves.
    const auto mark = [&](const std::optional<LoadCurveMark>& m, const char* pattern,
                          ChartColour colour, ChartLine line) {
        if (!m) {
            return;
        }
        std::string figures = AmpsText(m->imax, kExactDecimals, decimalSeparator);
        if (m->minVoltage) {
            figures = VoltsText(*m->minVoltage, kExactDecimals, decimalSeparator) + ", " + figures;
        }
        ChartSeries series;
        series.name = Substitute(Translate("z9k::Charts", pattern),
                                 {FormatFixed(m->factor, 2, decimalSeparator)});
        const std::string note = series.name + ": " + figures;
        chart.notes.push_back(note);
        series.colour = colour;
        series.line = line;
        // The vertical line runs over the left axis's full range at the mark's factor.
        series.points = {{m->factor, chart.y.min}, {m->factor, chart.y.max}};
        if (m->minVoltage) {
            chart.dots.push_back({{m->factor, *m->minVoltage},
                                  VoltageWithinLimit(*m->minVoltage) ? colour : kChartLimitColour,
                                  false,
                                  false,
                                  note});
        }
        // The current dot is placed against the right axis and turns red when the current is
        // beyond its limit; both dots carry the same note as hover text.
        chart.dots.push_back({{m->factor, m->imax},
                              CurrentWithinLimit(m->imax) ? colour : kChartLimitColour,
                              false,
                              true,
                              note});
        chart.series.push_back(std::move(series));
    };
    // Marks are added in this order, which is also the order of their notes and legend lines.
    mark(curve.planned, QT_TRANSLATE_NOOP("z9k::Charts", "Planned load %1"), kPlannedColour,
         ChartLine::Solid);
    mark(curve.limit, QT_TRANSLATE_NOOP("z9k::Charts", "Limit factor %1"), kLimitFactorColour,
         ChartLine::Dashed);
    mark(curve.collapse, QT_TRANSLATE_NOOP("z9k::Charts", "Collapse factor %1"), kCollapseColour,
         ChartLine::Dashed);
    // When there is no limit mark but the headroom's limit factor lies past the last computed
    // point, the note states how far the curve shows no broken limit.
    if (!curve.limit && curve.headroom.limitFactor &&
        *curve.headroom.limitFactor > curve.points.back().factor) {
        chart.notes.push_back(
            Substitute(Translate("z9k::Charts", "No limit is broken up to %1 of the planned load."),
                       {FormatFixed(curve.points.back().factor, 2, decimalSeparator)}));
    }
    // Without a collapse mark, the note cites kLoadCurveEnd rather than the last point's factor.
    if (!curve.collapse) {
        chart.notes.push_back(Substitute(
            Translate("z9k::Charts", "The line does not collapse up to %1 of the planned load."),
            {FormatFixed(kLoadCurveEnd, 2, decimalSeparator)}));
    }
    return chart;
}

} // namespace z9k
