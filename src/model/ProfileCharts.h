// Z9K System Check - the two charts of the exact figures as plain data: what the window's
// charts and the report's drawing both show, worked out once here. Series, dots, axes,
// colours and texts (in the user's language) are decided here; the window hands them to
// its chart library, the report paints them with its own painter.
#pragma once

#include "model/VoltageProfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

// Colours as 0xRRGGBB.
using ChartColour = std::uint32_t;

// The red of a limit line and of a point beyond its limit; no loudspeaker gets it.
inline constexpr ChartColour kChartLimitColour = 0xE00000;

// One colour per slot, the same in every chart and the report; none of them red.
ChartColour SlotChartColour(int slot);

enum class ChartLine { Solid, Dashed };

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

struct ChartSeries {
    std::string name; // its line in the legend
    ChartColour colour = 0;
    ChartLine line = ChartLine::Solid;
    bool rightAxis = false; // plotted against the second vertical axis
    std::vector<ChartPoint> points;
};

// A point drawn over the lines, with what the pointer resting on it reads.
struct ChartDot {
    ChartPoint at;
    ChartColour colour = 0;
    bool hollow = false; // a ring: the eight passes' figure
    bool rightAxis = false;
    std::string hover;
};

struct ChartAxis {
    std::string title;
    double min = 0.0;
    double max = 1.0;
    double tick = 0.5; // distance between the labelled ticks
    int decimals = 0;  // of the tick labels
};

struct Chart {
    std::string title;
    // Words in the chart's place (no operating point, nothing placed, the check's error):
    // when set, nothing else is drawn.
    std::string message;
    ChartAxis x;
    ChartAxis y;
    bool hasRightAxis = false;
    ChartAxis right;
    std::vector<ChartSeries> series; // drawn in order, each named in the legend
    std::vector<ChartDot> dots;      // drawn over the series
    // Lines of words under the chart: loudspeakers without a path, what the rings are.
    std::vector<std::string> notes;

    bool drawn() const { return message.empty(); }
};

// The voltage along every loudspeaker's path: one line per loudspeaker with a path in its
// slot's colour, named by slot and model; the 32.0 V limit as a red dashed line; a dot at
// every point (red below the limit) and a ring at the eight passes' figure.
Chart VoltageProfileChart(const ProfilePictures& pictures, std::string_view decimalSeparator);

// The load curve: the lowest loudspeaker voltage and I(max) (second axis) over the load
// factor, both limits as red dashed lines, and a vertical line at the planned load, the
// limit factor and the collapse factor, each named in the legend by its factor and with
// its figures in a note.
Chart LoadCurveChart(const ProfilePictures& pictures, std::string_view decimalSeparator);

// The hover text of a point of a loudspeaker's line: "Slot 2 (Z9K-100), run row 3,
// column 4: 150.0 m, 33.421 V", or "... at the CCU: 0.0 m, 40.000 V".
std::string ProfilePointText(const SpeakerProfile& speaker, const ProfilePoint& point,
                             std::string_view decimalSeparator);

} // namespace z9k
