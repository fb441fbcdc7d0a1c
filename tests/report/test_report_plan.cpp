// The report's planning part: the worst-case conditions it states, the exact figures under
// them when they are not the defaults, and the bill of materials at its end.
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "plan/CableSchedule.h"
#include "report/Report.h"

#include <gtest/gtest.h>

namespace z9k::report {
namespace {

using test::PdfText;

QString Written(const ReportInput& input, const test::TempDir& dir) {
    const QString path = QString::fromStdString((dir / "plan.pdf").string());
    WriteReportPdf(path, input);
    return PdfText(path).simplified();
}

TEST(ReportPlan, DefaultConditionsAreStatedAndTheBillOfMaterialsEndsTheReport) {
    test::TempDir dir;
    const ReportInput input =
        CheckedReport(test::TelvarBranchNetwork(), QString(), QDate(2026, 12, 15));
    const QString text = Written(input, dir);
    EXPECT_TRUE(text.contains(
        QStringLiteral("Planned for: lowest CCU output voltage 40.0 V, conductors at 20 \u00B0C.")))
        << text.toStdString();
    // The check's figures are those under the defaults: no second set of them.
    EXPECT_FALSE(text.contains(QStringLiteral("Exact figures under the worst-case conditions")));
    EXPECT_FALSE(text.contains(QStringLiteral("Loudspeakers under the worst-case conditions")));
    // The cable schedule names every run's cable type, before the bill of materials: the
    // trunk's 100 m of 0.75 mm\u00B2 of no catalogue type, 4.747 ohm, with the exact current.
    const qsizetype schedule =
        text.indexOf(QStringLiteral("Cable schedule under the worst-case conditions"));
    ASSERT_GE(schedule, 0) << text.toStdString();
    EXPECT_GT(text.indexOf(QStringLiteral("Bill of materials")), schedule);
    ASSERT_TRUE(input.results);
    EXPECT_TRUE(text.mid(schedule).contains(QString::fromStdString(
        "1 1 100.00 custom 0.750 4.747 " + FormatFixed(input.results->exact.cells[0].current, 3))))
        << text.mid(schedule).toStdString();
    // Two runs of 100 m of 0.75 mm^2 of no catalogue type: 2 x 200 m x 0.75 mm^2 x 8.96
    // g/cm^3 = 2.688 kg of copper.
    const qsizetype bill = text.indexOf(QStringLiteral("Bill of materials"));
    ASSERT_GE(bill, 0);
    EXPECT_GT(bill, text.indexOf(QStringLiteral("Cable runs on the routed paths")));
    EXPECT_TRUE(text.mid(bill).contains(QStringLiteral("custom 0.750 2 200.00 2.688")))
        << text.mid(bill).toStdString();
    EXPECT_TRUE(text.mid(bill).contains(QStringLiteral("Total 2 200.00 2.688")));
}

TEST(ReportPlan, OtherConditionsAddTheWorstCaseExactFigures) {
    test::TempDir dir;
    Z9KModel model = ExampleBranchNetwork();
    model.WorstCase = Conditions{38.0, 30.0};
    ReportInput input = CheckedReport(model, QString(), QDate(2026, 12, 15));
    input.decimalSeparator = ",";
    const QString text = Written(input, dir);
    const ExactResult worst = RunExactCheck(model, model.WorstCase);
    ASSERT_TRUE(worst.solvable);
    for (const std::string& expected :
         {std::string("Planned for: lowest CCU output voltage 38,0 V, conductors at 30 \u00B0C."),
          std::string("Exact figures under the worst-case conditions (lowest CCU output voltage "
                      "38,0 V, conductors at 30 \u00B0C), not the specified check"),
          "I(max) = " + FormatFixed(worst.imax, 3, ",") + " A",
          FormatFixed(worst.slots[2].voltage, 3, ","),
          FormatFixed(worst.cells[CellIndex(2, 5)].drop, 3, ","),
          std::string("Loudspeakers under the worst-case conditions"),
          std::string("Cable schedule under the worst-case conditions")}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromStdString(expected))) << text.toStdString();
    }
    // The check's own figures stay those at 40.0 V and 20 °C.
    ASSERT_TRUE(input.results);
    EXPECT_TRUE(text.contains(QString::fromStdString(
        "I(max) = " + FormatFixed(input.results->check.imax, 3, ",") + " A")));
    EXPECT_NE(FormatFixed(input.results->check.imax, 3), FormatFixed(worst.imax, 3));
}

} // namespace
// The report is laid out once and painted once: exporting it solves the schedule's longest
// lengths as often as one schedule does, not once for counting the pages and again for
// painting them.
TEST(ReportPlan, AnExportSolvesTheLongestLengthsOnce) {
    test::TempDir dir;
    Z9KModel model = ExampleBranchNetwork();
    model.WorstCase = Conditions{38.0, 30.0};
    const Conditions worst = model.WorstCase;
    int solves = 0;
    const HeadroomEvaluator counted = [&solves, worst](const Z9KModel& m) {
        ++solves;
        return ExactHeadroom(m, worst);
    };
    BuildCableSchedule(model, worst, CableCatalog(), counted);
    const int oneSchedule = solves;
    ASSERT_GT(oneSchedule, 0);

    solves = 0;
    ReportInput input = CheckedReport(model, QString(), QDate(2026, 12, 15));
    input.scheduleHeadroom = counted;
    Written(input, dir);
    EXPECT_EQ(solves, oneSchedule);
}

} // namespace z9k::report
