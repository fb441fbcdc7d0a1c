// The report's two charts after the results: the voltage along every path and the load
// curve, painted as vectors into the PDF.
#include "ImageColours.h"
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "drawing/ChartColours.h"
#include "model/ProfileCharts.h"
#include "report/Report.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace z9k::report {
namespace {

using test::CountNearColour;
using test::PdfPageCount;
using test::PdfPageImage;
using test::PdfText;

const QDate kDate(2026, 12, 15);

class ReportChartsTest : public ::testing::Test {
protected:
    QString write(const ReportInput& input, const char* name) {
        const QString path = QString::fromStdString((dir / name).string());
        WriteReportPdf(path, input);
        return path;
    }
    // The first page whose text holds `text`; 0 when none does.
    static int PageWith(const QString& pdf, const QString& text) {
        for (int page = 1; page <= PdfPageCount(pdf); ++page) {
            if (PdfText(pdf, page).contains(text)) {
                return page;
            }
        }
        return 0;
    }

    test::TempDir dir;
};

TEST_F(ReportChartsTest, BothChartsFollowTheResultsWithTheLimitAndALinePerLoudspeaker) {
    const ReportInput input = CheckedReport(test::TelvarBranchNetwork(), QString(), kDate);
    ASSERT_TRUE(input.results);
    const QString pdf = write(input, "charts.pdf");
    const QString text = PdfText(pdf);

    // After the results and their tables, before the worst-case conditions.
    const qsizetype results = text.indexOf("Results of the Z9K System Check");
    const qsizetype profile = text.indexOf("Voltage along each path");
    const qsizetype curve = text.indexOf("Load curve");
    const qsizetype plan = text.indexOf("Worst-case conditions");
    ASSERT_GE(results, 0);
    EXPECT_GT(profile, text.indexOf("Cable runs on the routed paths"));
    EXPECT_GT(curve, profile);
    EXPECT_GT(plan, curve);
    // Text a reader can copy: the legend is written, not a picture of it.
    for (const char* words : {"Slot 1 (Telvar 10)", "Slot 3 (Telvar 10)", "Limit 32.0 V",
                              "Limit 4.0 A", "Planned load 1.00", "Distance from the CCU (m)"}) {
        EXPECT_TRUE(text.contains(words)) << words;
    }

    const int page = PageWith(pdf, "Voltage along each path");
    ASSERT_GT(page, 0);
    const QImage image = PdfPageImage(pdf, page, 150);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(CountNearColour(image, ToQColor(kChartLimitColour)), 300) << "the dashed limit lines";
    for (const int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        EXPECT_GT(CountNearColour(image, ToQColor(SlotChartColour(slot))), 100);
    }
    // Slot 2 has no loudspeaker: no line of its colour.
    EXPECT_EQ(CountNearColour(image, ToQColor(SlotChartColour(1))), 0);
}

TEST_F(ReportChartsTest, NoOperatingPointGivesWordsInPlaceOfTheCharts) {
    const ReportInput input = CheckedReport(test::UnsettledNetwork(), QString(), kDate);
    ASSERT_TRUE(input.results);
    ASSERT_FALSE(input.results->exact.solvable);
    const QString pdf = write(input, "beyond.pdf");
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Voltage along each path"));
    EXPECT_TRUE(text.contains("No operating point: the load is beyond what the line"));
    EXPECT_FALSE(text.contains("Limit 32.0 V"));
    EXPECT_FALSE(text.contains("Distance from the CCU"));
    const int page = PageWith(pdf, "Voltage along each path");
    ASSERT_GT(page, 0);
    EXPECT_EQ(CountNearColour(PdfPageImage(pdf, page, 150), ToQColor(kChartLimitColour)), 0);
}

// The charts draw the outcome the report is given, where it holds the operating point
// under the project's conditions: the report solves no point of its own. An outcome that
// says there is no operating point (where solving again would find one) gives the words in
// place of the charts under the defaults; under other conditions the charts are worked out
// under those, as the window's are.
TEST_F(ReportChartsTest, TheChartsDrawTheOutcomeTheReportIsGiven) {
    for (const Conditions& conditions : {Conditions{}, Conditions{38.0, 30.0}}) {
        SCOPED_TRACE(conditions.supplyVoltage);
        Z9KModel model = test::TelvarBranchNetwork();
        model.WorstCase = conditions;
        ReportInput input = CheckedReport(model, QString(), kDate);
        ASSERT_TRUE(input.results);
        ASSERT_TRUE(input.results->exact.solvable);
        input.results->exact.solvable = false;
        const QString text = PdfText(write(input, "given.pdf"));
        const bool given = IsDefault(conditions);
        EXPECT_EQ(text.contains("No operating point: the load is beyond what the line"), given)
            << text.toStdString();
        EXPECT_EQ(text.contains("Distance from the CCU (m)"), !given) << text.toStdString();
    }
}

TEST_F(ReportChartsTest, HiddenResultsGiveNoCharts) {
    ReportInput input = CheckedReport(test::TelvarBranchNetwork(), QString(), kDate);
    input.results.reset(); // the network changed since the check
    const QString text = PdfText(write(input, "hidden.pdf"));
    EXPECT_FALSE(text.contains("Voltage along each path"));
    EXPECT_FALSE(text.contains("Load curve"));
}

} // namespace
} // namespace z9k::report
