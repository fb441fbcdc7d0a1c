// Check -> Voltage Profile: the two charts beside the main window, following every change.
#include "ImageColours.h"
#include "MainWindowFixture.h"
#include "app/CheckResults.h"
#include "dialogs/VoltageProfileWindow.h"
#include "drawing/ChartColours.h"
#include "language/Language.h"
#include "model/Examples.h"
#include "model/ProfileCharts.h"

#include <QAction>
#include <QChartView>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QUndoStack>

namespace z9k::gui::test {
namespace {

using z9k::test::CountNearColour;

// Two Telvar 10 on the branch example: slot 1 above 32.0 V, slot 3 below it.
Z9KModel TelvarBranch() {
    return ExampleBranchTelvar10();
}

class VoltageProfileTest : public TempSettingsWindowTest {
protected:
    VoltageProfileWindow& open(const Z9KModel& model) {
        form->model() = model;
        form->undoStack().clear();
        control<QAction>("actionVoltageProfile")->trigger();
        VoltageProfileWindow* window = form->profileWindow();
        EXPECT_NE(window, nullptr);
        QCoreApplication::processEvents();
        return *window;
    }
};

TEST_F(VoltageProfileTest, ChartsShowTheLimitAndOneLinePerLoudspeaker) {
    const Z9KModel model = TelvarBranch();
    VoltageProfileWindow& w = open(model);
    EXPECT_EQ(w.windowTitle(), "Voltage Profile");
    const Chart& profile = w.chart(VoltageProfileWindow::Profile);
    ASSERT_TRUE(profile.drawn());
    ASSERT_EQ(profile.series.size(), 3u); // two loudspeakers and the limit
    EXPECT_EQ(profile.series[0].name, "Slot 1 (Telvar 10)");
    EXPECT_EQ(profile.series[1].name, "Slot 3 (Telvar 10)");
    EXPECT_TRUE(w.chartView(VoltageProfileWindow::Profile)->isVisible());
    EXPECT_FALSE(w.messageLabel(VoltageProfileWindow::Profile)->isVisible());
    // The chart library holds the same lines and dots as the chart data.
    const QChart* chart = w.chartView(VoltageProfileWindow::Profile)->chart();
    int lines = 0;
    for (QAbstractSeries* s : chart->series()) {
        lines += s->type() == QAbstractSeries::SeriesTypeLine ? 1 : 0;
    }
    EXPECT_EQ(lines, 3);

    // At the size it asks for (the offscreen screen leaves little room beside the main
    // window).
    w.resize(VoltageProfileWindow::kWantedSize);
    QCoreApplication::processEvents();
    const QImage image = w.grab().toImage();
    EXPECT_GT(CountNearColour(image, ToQColor(kChartLimitColour)), 200) << "the dashed limit lines";
    for (const int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        EXPECT_GT(CountNearColour(image, ToQColor(SlotChartColour(slot))), 100);
    }
    EXPECT_EQ(CountNearColour(image, ToQColor(SlotChartColour(1))), 0) << "slot 2 is empty";

    const Chart& curve = w.chart(VoltageProfileWindow::LoadCurve);
    ASSERT_TRUE(curve.drawn());
    EXPECT_TRUE(curve.hasRightAxis);
    EXPECT_TRUE(w.chartView(VoltageProfileWindow::LoadCurve)->isVisible());
}

// In a narrow slot beside the main window the legends go below the charts, which then keep
// most of the width for their lines; a wide window has them beside.
TEST_F(VoltageProfileTest, NarrowTheLegendsGoBelowTheCharts) {
    VoltageProfileWindow& w = open(TelvarBranch());
    for (const int width : {320, VoltageProfileWindow::kWantedSize.width()}) {
        SCOPED_TRACE(width);
        w.resize(width, VoltageProfileWindow::kWantedSize.height());
        QCoreApplication::processEvents();
        for (auto which : {VoltageProfileWindow::Profile, VoltageProfileWindow::LoadCurve}) {
            QChart* chart = w.chartView(which)->chart();
            const bool narrow = width < VoltageProfileWindow::kLegendBesideWidth;
            EXPECT_EQ(chart->legend()->alignment(), narrow ? Qt::AlignBottom : Qt::AlignRight);
            if (narrow) {
                EXPECT_GT(chart->plotArea().width(), 0.6 * chart->size().width());
            }
        }
    }
}

TEST_F(VoltageProfileTest, HoverNamesTheRunTheDistanceAndTheVoltage) {
    VoltageProfileWindow& w = open(TelvarBranch());
    const VoltageProfile profile = DescribeVoltageProfile(
        form->model(), form->model().WorstCase,
        ExactOperatingPoint(form->model(), form->model().WorstCase), nullptr);
    ASSERT_EQ(profile.speakers.size(), 2u);
    const SpeakerProfile& far = profile.speakers[1]; // slot 3, through the junction
    ASSERT_GE(far.points.size(), 3u);
    // Close to the junction's point: that point, with the run that ends there.
    const ProfilePoint& junction = far.points[1];
    w.showHover(VoltageProfileWindow::Profile,
                QPointF(junction.distanceM + 2.0, junction.voltage - 0.05), false);
    const QString text = w.hoverLabel()->text();
    EXPECT_EQ(text.toStdString(), ProfilePointText(far, junction, "."));
    EXPECT_TRUE(text.startsWith("Slot 3 (Telvar 10), run row 1, column ")) << text.toStdString();
    EXPECT_TRUE(text.contains(" m, ")) << text.toStdString();
    // Beside the loudspeaker: the ring of the eight passes, with their figure.
    const ProfilePoint& end = far.points.back();
    w.showHover(VoltageProfileWindow::Profile, QPointF(end.distanceM, end.voltage + 1.0), false);
    EXPECT_TRUE(w.hoverLabel()->text().startsWith("Slot 3 (Telvar 10), the eight passes: "))
        << w.hoverLabel()->text().toStdString();
    // At the very start: the CCU.
    w.showHover(VoltageProfileWindow::Profile, QPointF(0.0, profile.supplyVoltage), false);
    EXPECT_TRUE(w.hoverLabel()->text().contains("at the CCU: 0.0 m, 40.000 V"))
        << w.hoverLabel()->text().toStdString();
}

TEST_F(VoltageProfileTest, FollowsEveryChangeAndSaysWhereThereIsNothingToDraw) {
    VoltageProfileWindow& w = open(TelvarBranch());
    ASSERT_TRUE(w.chart(VoltageProfileWindow::Profile).drawn());

    // Delete all Settings: one undo step; the network has no loudspeaker.
    prompter.answers.push_back(true);
    click("Button5");
    EXPECT_FALSE(w.chart(VoltageProfileWindow::Profile).drawn());
    EXPECT_FALSE(w.chartView(VoltageProfileWindow::Profile)->isVisible());
    EXPECT_TRUE(w.messageLabel(VoltageProfileWindow::Profile)->isVisible());
    EXPECT_TRUE(w.messageLabel(VoltageProfileWindow::Profile)
                    ->text()
                    .contains("No loudspeaker is placed."));

    // Undo brings the network, and the charts, back.
    form->undoStack().undo();
    EXPECT_TRUE(w.chart(VoltageProfileWindow::Profile).drawn());
    EXPECT_TRUE(w.chartView(VoltageProfileWindow::Profile)->isVisible());
}

TEST_F(VoltageProfileTest, NoOperatingPointIsSaidInWordsNotDrawn) {
    Z9KModel beyond;
    beyond.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(beyond, 0, 85.0); // beyond the nose at 84.27 W
    VoltageProfileWindow& w = open(beyond);
    for (const auto which : {VoltageProfileWindow::Profile, VoltageProfileWindow::LoadCurve}) {
        SCOPED_TRACE(int(which));
        EXPECT_FALSE(w.chart(which).drawn());
        EXPECT_FALSE(w.chartView(which)->isVisible());
        EXPECT_TRUE(w.messageLabel(which)->isVisible());
        EXPECT_TRUE(w.messageLabel(which)->text().contains("No operating point"));
    }
    EXPECT_TRUE(w.messageLabel(VoltageProfileWindow::LoadCurve)
                    ->text()
                    .contains("The line collapses at 0.99 of the planned load."))
        << w.messageLabel(VoltageProfileWindow::LoadCurve)->text().toStdString();
    const QImage image = w.grab().toImage();
    EXPECT_EQ(CountNearColour(image, ToQColor(kChartLimitColour)), 0);
}

TEST_F(VoltageProfileTest, InGermanTheChartsSpeakGerman) {
    struct German {
        German() { EXPECT_TRUE(UseLanguage(Language::German)); }
        ~German() { UseLanguage(Language::English); }
    } german;
    VoltageProfileWindow& w = open(TelvarBranch());
    EXPECT_EQ(w.windowTitle(), "Spannungsverlauf");
    const QChart* profile = w.chartView(VoltageProfileWindow::Profile)->chart();
    EXPECT_EQ(profile->title(), "Spannung entlang jedes Weges");
    QStringList names;
    for (QAbstractSeries* s : profile->series()) {
        names << s->name();
    }
    EXPECT_TRUE(names.contains("Platz 1 (Telvar 10)")) << names.join(", ").toStdString();
    QStringList titles;
    for (QAbstractAxis* axis : profile->axes()) {
        titles << axis->titleText();
    }
    EXPECT_TRUE(titles.contains("Entfernung von der Zentrale (m)"))
        << titles.join(", ").toStdString();
    const QChart* curve = w.chartView(VoltageProfileWindow::LoadCurve)->chart();
    EXPECT_EQ(curve->title(), "Lastkurve");
}

// The offscreen screen (800 wide) has no room beside the 714 wide main window: the window
// covers the main window's end beyond the grid, never the grid, and stays on the screen.
TEST_F(VoltageProfileTest, OpensBesideTheMainWindowNeverOverItsGrid) {
    VoltageProfileWindow& w = open(TelvarBranch());
    EXPECT_FALSE(w.frameGeometry().intersects(GridOnScreen(*form)))
        << w.frameGeometry().x() << " " << form->frameGeometry().x();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(w.frameGeometry()));
}

} // namespace
} // namespace z9k::gui::test
