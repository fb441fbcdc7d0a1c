// The report's planning part: the worst-case conditions it states, the exact figures under
// them when they are not the defaults, and the bill of materials at its end.
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "plan/CableSchedule.h"
#include "plan/WorstCase.h"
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

// The branch example with 20 m in row 3: every limit kept at 40.0 V and 20 °C, by the
// eight passes and exactly, and U(in,min) of slot 3 far below 32.0 V at 36.0 V and 60 °C.
Z9KModel PassesOnlyAtTheDefaults() {
    Z9KModel m = ExampleBranchNetwork();
    m.cell(2, 5).laenge = 20.0;
    return m;
}

const QString kPageOneLead =
    QStringLiteral("Z9K System Check \u2013 Report Network: Network not saved ");

// Page 1 leads with the worst-case verdict of the status bar, in its colour, where the
// conditions are not the defaults: the specified check below it may pass where they fail.
// Under the defaults page 1 is as it was, from the network's name to the drawing.
TEST(ReportPlan, PageOneLeadsWithTheWorstCaseVerdictUnderOtherConditions) {
    test::TempDir dir;
    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    const QString pdf = QString::fromStdString((dir / "lead.pdf").string());

    Z9KModel model = PassesOnlyAtTheDefaults();
    WriteReportPdf(pdf, CheckedReport(model, QString(), QDate(2026, 12, 15)));
    QString first = PdfText(pdf, 1).simplified();
    EXPECT_TRUE(first.startsWith(kPageOneLead + QStringLiteral("1 2 3 4 5 6 7 8 9 ")))
        << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Worst case"))) << first.toStdString();
    EXPECT_EQ(test::CountPixelsNear(test::PdfPageImage(pdf, 1, 60), red, 30), 0);

    model.WorstCase = Conditions{36.0, 60.0};
    const ReportInput input = CheckedReport(model, QString(), QDate(2026, 12, 15));
    ASSERT_TRUE(input.results);
    const CheckResult& check = input.results->check;
    ASSERT_TRUE(check.settled && check.imaxOk);
    for (const SlotResult& slot : check.slots) {
        ASSERT_TRUE(!slot.shown || slot.ok);
    }
    ASSERT_TRUE(ExactWithinLimits(input.results->exact));
    const WorstCaseVerdict verdict = JudgeWorstCase(model);
    ASSERT_FALSE(verdict.within) << verdict.text;
    WriteReportPdf(pdf, input);
    first = PdfText(pdf, 1).simplified();
    EXPECT_TRUE(first.startsWith(kPageOneLead + QString::fromStdString(verdict.text) +
                                 QStringLiteral(" The results below are those of the specified "
                                                "check at 40.0 V and 20 \u00B0C")))
        << first.toStdString();
    // The specified check's verdict below it stays: within its limits, in green.
    EXPECT_TRUE(first.contains(QStringLiteral("Slot 3: Test speaker")));
    EXPECT_FALSE(first.contains(QStringLiteral("below 32.0 V"))) << first.toStdString();
    // In red: nothing else on page 1 is.
    EXPECT_GT(test::CountPixelsNear(test::PdfPageImage(pdf, 1, 60), red, 30), 200);

    // Within the limits under the conditions: in green, with the window's separator.
    Z9KModel dense = ExampleDenseNetwork();
    dense.WorstCase = Conditions{36.0, 60.0};
    ReportInput kept = CheckedReport(dense, QString(), QDate(2026, 12, 15));
    kept.decimalSeparator = ",";
    const WorstCaseVerdict within = JudgeWorstCase(dense, ",");
    ASSERT_TRUE(within.within) << within.text;
    WriteReportPdf(pdf, kept);
    first = PdfText(pdf, 1).simplified();
    EXPECT_TRUE(first.startsWith(kPageOneLead + QString::fromStdString(within.text) + " "))
        << first.toStdString();
    const QImage page = test::PdfPageImage(pdf, 1, 60);
    EXPECT_EQ(test::CountPixelsNear(page, red, 30), 0);
    EXPECT_GT(test::CountPixelsNear(page, green, 30, 0.2), 200);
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
