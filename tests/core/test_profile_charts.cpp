/*
 * Tests the two charts built from DescribeProfilePictures: VoltageProfileChart for voltage along
 * the line and LoadCurveChart for the load curve. Each is given the decimal separator. A chart
 * either is drawn, with series, dots and notes, or carries a message and nothing else. Series are
 * found by their exact label, and numbers in those labels follow the separator passed in.
 */
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "model/ProfileCharts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace z9k {
namespace {

// Two loudspeakers of 23 W (Telvar 10) on the branch example: slot 1 at 32.9 V, slot 3 at
// 29.2 V, below the limit.
ProfilePictures Branch() {
    return DescribeProfilePictures(ExampleBranchTelvar10());
}

// A linear search returns the first series whose label matches exactly, or nullptr if none does.
// The pointer is valid only as long as the chart it points into.
const ChartSeries* Named(const Chart& chart, const std::string& name) {
    for (const ChartSeries& s : chart.series) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

TEST(ProfileChart, OneLinePerLoudspeakerInItsColourAndTheLimitAcrossTheChart) {
    const ProfilePictures pictures = Branch();
    const Chart chart = VoltageProfileChart(pictures, ".");
    ASSERT_TRUE(chart.drawn());
    // One series for each of the two placed loudspeakers, plus the limit line.
    ASSERT_EQ(chart.series.size(), 3u);
    for (const SpeakerProfile& speaker : pictures.profile.speakers) {
        SCOPED_TRACE(speaker.slot);
        const ChartSeries* line =
            Named(chart, "Slot " + std::to_string(speaker.slot + 1) + " (" + speaker.model + ")");
        ASSERT_NE(line, nullptr);
        // Each line takes its slot's colour, never the limit colour, so a line cannot be mistaken
        // for the limit.
        EXPECT_EQ(line->colour, SlotChartColour(speaker.slot));
        EXPECT_NE(line->colour, kChartLimitColour);
        ASSERT_EQ(line->points.size(), speaker.points.size());
        // The last point takes the profile's distance in metres as x and its voltage as y, without
        // change.
        EXPECT_EQ(line->points.back().y, speaker.points.back().voltage);
        EXPECT_EQ(line->points.back().x, speaker.points.back().distanceM);
        // Every point fits the axes.
        for (const ChartPoint& p : line->points) {
            EXPECT_GE(p.x, chart.x.min);
            EXPECT_LE(p.x, chart.x.max);
            EXPECT_GE(p.y, chart.y.min);
            EXPECT_LE(p.y, chart.y.max);
        }
    }
    // With "." as separator, the limit label shows one decimal.
    const ChartSeries* limit = Named(chart, "Limit 32.0 V");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->colour, kChartLimitColour);
    EXPECT_EQ(limit->line, ChartLine::Dashed);
    // The limit is a dashed line of two points at 32 V that spans the x axis from its minimum to
    // its maximum.
    ASSERT_EQ(limit->points.size(), 2u);
    EXPECT_EQ(limit->points[0].x, chart.x.min);
    EXPECT_EQ(limit->points[1].x, chart.x.max);
    EXPECT_EQ(limit->points[0].y, 32.0);
    EXPECT_EQ(limit->points[1].y, 32.0);
}

TEST(ProfileChart, PointsBelowTheLimitAreRedAndTheEightPassesAreRings) {
    const ProfilePictures pictures = Branch();
    const Chart chart = VoltageProfileChart(pictures, ".");
    int red = 0;
    int rings = 0;
    for (const ChartDot& d : chart.dots) {
        SCOPED_TRACE(d.hover);
        // Hollow dots are the rings; they are recognised by their hover text and skipped. Each
        // remaining dot is red exactly when it lies below 32 V.
        if (d.hollow) {
            ++rings;
            EXPECT_NE(d.hover.find("the eight passes"), std::string::npos);
            continue;
        }
        const bool below = d.at.y < 32.0;
        EXPECT_EQ(d.colour == kChartLimitColour, below);
        red += below ? 1 : 0;
    }
    EXPECT_GE(red, 1); // slot 3's end, at 29.2 V
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(chart.notes.size(), 1u); // what the rings are
}

TEST(ProfileChart, WordsInPlaceOfTheChart) {
    Z9KModel beyond;
    // Each model produces one outcome. beyond puts 85 W on a single 100 m cell. broken clears cell
    // (1, 4), cutting off slot 3. noPath also resets slot 0. zero sets querschnitt of cell (0, 0)
    // to 0.
    beyond.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(beyond, 0, 85.0); // beyond the nose at 84.27 W
    Z9KModel broken = ExampleBranchTelvar10();
    broken.cell(1, 4).typ = Leer; // slot 3 loses its way to the trunk
    Z9KModel noPath = broken;
    noPath.slot(0) = Z9KModel::StartSlot(); // and slot 1 is gone
    Z9KModel zero = ExampleBranchTelvar10();
    zero.cell(0, 0).querschnitt = 0.0;

    const struct {
        const char* name;
        Z9KModel model;
        const char* words; // empty: drawn
    } cases[] = {
        {"no loudspeaker", Z9KModel{}, "No loudspeaker is placed."},
        {"no operating point", beyond, "No operating point"},
        {"no loudspeaker with a path", noPath, "No loudspeaker has a path to the CCU."},
        {"the check's error", zero, "Division by zero"},
        {"one loudspeaker without a path", broken, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Chart chart = VoltageProfileChart(DescribeProfilePictures(c.model), ".");
        // An empty words string marks the single case that is expected to be drawn.
        if (*c.words == '\0') {
            ASSERT_TRUE(chart.drawn());
            EXPECT_EQ(chart.series.size(), 2u); // slot 1 and the limit, no line at 0 V
            ASSERT_FALSE(chart.notes.empty());
            EXPECT_EQ(chart.notes[0],
                      "Slot 3 (Telvar 10): no path to the CCU, so no line is drawn.");
            continue;
        }
        // When a chart is not drawn, its message holds the expected words and it carries no series
        // and no dots.
        EXPECT_FALSE(chart.drawn());
        EXPECT_NE(chart.message.find(c.words), std::string::npos) << chart.message;
        EXPECT_TRUE(chart.series.empty());
        EXPECT_TRUE(chart.dots.empty());
    }
}

TEST(LoadCurveChart, MarksNameTheirFactorsWithTheirFigures) {
    const ProfilePictures pictures = Branch();
    const Chart chart = LoadCurveChart(pictures, ",");
    ASSERT_TRUE(chart.drawn());
    // Current series, I(max) and the current limit, use the right axis, while the voltage limit
    // stays on the left. The "," separator shows in labels such as "4,0 A".
    EXPECT_TRUE(chart.hasRightAxis);
    const LoadCurve& curve = pictures.curve;
    // All three marks are optional, and this assert guards the dereferences below.
    ASSERT_TRUE(curve.planned && curve.limit && curve.collapse);

    const ChartSeries* imax = Named(chart, "I(max)");
    ASSERT_NE(imax, nullptr);
    EXPECT_TRUE(imax->rightAxis);
    EXPECT_EQ(imax->points.size(), curve.points.size());
    const ChartSeries* currentLimit = Named(chart, "Limit 4,0 A");
    ASSERT_NE(currentLimit, nullptr);
    EXPECT_TRUE(currentLimit->rightAxis);
    EXPECT_EQ(currentLimit->points[0].y, 4.0);
    const ChartSeries* voltageLimit = Named(chart, "Limit 32,0 V");
    ASSERT_NE(voltageLimit, nullptr);
    EXPECT_FALSE(voltageLimit->rightAxis);

    // Each mark a vertical line at its factor, and a note with its figures.
    const struct {
        const char* name;
        const LoadCurveMark& mark;
    } marks[] = {{"Planned load", *curve.planned},
                 {"Limit factor", *curve.limit},
                 {"Collapse factor", *curve.collapse}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.name);
        // A mark's label is its name plus its factor with two decimals. Its line is vertical, two
        // points at that x, and its note joins the label, the voltage and the current at
        // kExactDecimals.
        const std::string name = std::string(m.name) + " " + FormatFixed(m.mark.factor, 2, ",");
        const ChartSeries* line = Named(chart, name);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->points.size(), 2u);
        EXPECT_EQ(line->points[0].x, m.mark.factor);
        EXPECT_EQ(line->points[1].x, m.mark.factor);
        const std::string note = name + ": " + VoltsText(*m.mark.minVoltage, kExactDecimals, ",") +
                                 ", " + AmpsText(m.mark.imax, kExactDecimals, ",");
        EXPECT_NE(std::find(chart.notes.begin(), chart.notes.end(), note), chart.notes.end())
            << note;
    }
    // The curve ends at the collapse, inside the axis.
    EXPECT_EQ(imax->points.back().x, *curve.headroom.collapseFactor);
    EXPECT_LE(imax->points.back().x, chart.x.max);
}

TEST(LoadCurveChart, NoOperatingPointSaysWhereTheLineCollapses) {
    Z9KModel beyond;
    beyond.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(beyond, 0, 85.0);
    const Chart chart = LoadCurveChart(DescribeProfilePictures(beyond), ".");
    EXPECT_FALSE(chart.drawn());
    // Without an operating point, the message states the collapse factor with the "." separator;
    // an empty model also gives no drawn chart.
    EXPECT_NE(chart.message.find("The line collapses at 0.99 of the planned load."),
              std::string::npos)
        << chart.message;
    EXPECT_FALSE(LoadCurveChart(DescribeProfilePictures(Z9KModel{}), ".").drawn());
}

} // namespace
} // namespace z9k
