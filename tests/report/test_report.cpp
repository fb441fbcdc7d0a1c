// The report as a PDF file, read back with poppler-utils: the pages and their footers,
// every figure and verdict of the check, the network drawing, and the reports that have
// no figures to show.
#include "PdfTools.h"
#include "ReportNetworks.h"
#include "TempDir.h"
#include "base/ProgramInfo.h"
#include "model/CheckDetails.h"
#include "model/NumberFormat.h"
#include "report/Report.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace z9k::report {
namespace {

using test::PdfPageCount;
using test::PdfPageImage;
using test::PdfText;

const QDate kDate(2026, 12, 15);

class ReportPdfTest : public ::testing::Test {
protected:
    // Writes the report and returns the PDF's path.
    QString write(const ReportInput& input, const char* name = "report.pdf") {
        const QString path = QString::fromStdString((dir / name).string());
        WriteReportPdf(path, input);
        return path;
    }

    test::TempDir dir;
};

std::string Fixed(double value, int decimals, const char* unit) {
    return FormatFixed(value, decimals) + " " + unit;
}

TEST_F(ReportPdfTest, BranchExampleShowsEveryFigureWithItsVerdict) {
    const ReportInput input = CheckedReport(test::TelvarBranchNetwork(),
                                            QStringLiteral("/plans/branch-example.z9k"), kDate);
    ASSERT_TRUE(input.results);
    const ExactResult& exact = input.results->exact;
    ASSERT_TRUE(exact.solvable);
    const QString text = PdfText(write(input));

    const std::string expected[] = {
        // the eight passes, as the window shows them, and their verdicts
        "1.486 A",
        "32.9 V",
        "29.2 V",
        "I(max) = 1.486 A",
        "U(in,min) = 29.2 V",
        "within 4.0 A",
        "at least 32.0 V",
        "below 32.0 V",
        // the exact operating point beside them
        Fixed(exact.imax, 3, "A"),
        Fixed(exact.slots[0].voltage, 3, "V"),
        Fixed(exact.slots[2].voltage, 3, "V"),
        // the network and its content type
        "Telvar 10",
        "100 m",
        "Sinus (Alarm Signals)",
        // the headroom in words: here the load must shrink
        HeadroomText(exact.headroom),
        "the load must shrink by",
        "the line collapses if the load grows by",
        // the tables: the power a Telvar 10 draws, the margin of slot 2, the exact current
        // and drop of the trunk's first cell and of the 100 m in row 2
        FormatFixed(input.results->details.slots[0].powerW, 1),
        FormatFixed(exact.slots[2].voltage - kMinVoltage, 3),
        FormatFixed(exact.cells[0].current, 3),
        FormatFixed(exact.cells[0].drop, 3),
        FormatFixed(exact.cells[CellIndex(2, 5)].drop, 3),
        "Bend",
        "Vertical Line",
    };
    const QString flat = text.simplified();
    for (const std::string& figure : expected) {
        SCOPED_TRACE(figure);
        EXPECT_TRUE(flat.contains(QString::fromStdString(figure))) << text.toStdString();
    }
}

// Exported from a window that shows decimal commas, every figure has one, in the
// drawing, the results and the tables alike.
TEST_F(ReportPdfTest, FiguresTakeTheWindowsDecimalSeparator) {
    ReportInput input = CheckedReport(test::TelvarBranchNetwork(), QString(), kDate);
    ASSERT_TRUE(input.results);
    input.decimalSeparator = ",";
    const ExactResult& exact = input.results->exact;
    const QString flat = PdfText(write(input)).simplified();
    for (const std::string& figure :
         {std::string("I(max) = 1,486 A"), std::string("U(in,min) = 29,2 V"), std::string("32,9 V"),
          std::string("at least 32,0 V"), std::string("within 4,0 A"),
          FormatFixed(exact.imax, 3, ",") + " A", FormatFixed(exact.cells[0].drop, 3, ","),
          HeadroomText(exact.headroom, ",")}) {
        SCOPED_TRACE(figure);
        EXPECT_TRUE(flat.contains(QString::fromStdString(figure))) << flat.toStdString();
    }
    EXPECT_FALSE(flat.contains(QStringLiteral("1.486"))) << flat.toStdString();
}

TEST_F(ReportPdfTest, TheTablesFollowOnTheirOwnPage) {
    const QString pdf = write(CheckedReport(test::TelvarBranchNetwork(), QString(), kDate));
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const QString first = PdfText(pdf, 1);
    const QString second = PdfText(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Results of the Z9K System Check")));
    for (const char* table : {"Loudspeakers", "Cable runs"}) {
        SCOPED_TRACE(table);
        EXPECT_FALSE(first.contains(QLatin1String(table)));
        EXPECT_TRUE(second.contains(QLatin1String(table))) << second.toStdString();
    }
}

TEST_F(ReportPdfTest, ALongCableTableGoesOnWithItsHeadOnTheNextPage) {
    // Every row routed: more cells on paths than one page holds.
    const QString pdf = write(CheckedReport(ExampleDenseNetwork(), QString(), kDate));
    ASSERT_EQ(PdfPageCount(pdf), 3);
    const QString last = PdfText(pdf, 3);
    EXPECT_TRUE(last.contains(QStringLiteral("Voltage drop (V)"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Page 3 of 3")));
}

TEST_F(ReportPdfTest, EveryPageNamesTheFileTheDateTheVersionAndItsNumber) {
    const QString pdf = write(CheckedReport(test::TelvarBranchNetwork(),
                                            QStringLiteral("/plans/branch-example.z9k"), kDate));
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfText(pdf, page);
        for (const QString& part :
             {QStringLiteral("branch-example.z9k"), QStringLiteral("2026-12-15"),
              QString::fromLatin1(kVersionText.data(), qsizetype(kVersionText.size())),
              QStringLiteral("Page %1 of %2").arg(page).arg(pages)}) {
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
        }
        // The folder of the file is no one's business on paper.
        EXPECT_FALSE(text.contains(QStringLiteral("/plans"))) << text.toStdString();
    }
}

TEST_F(ReportPdfTest, ANetworkWithoutAFileIsNamedAsNotSaved) {
    const QString text =
        PdfText(write(CheckedReport(test::TelvarBranchNetwork(), QString(), kDate)));
    EXPECT_TRUE(text.contains(QStringLiteral("Network not saved"))) << text.toStdString();
}

// Pixels of page 1 within a small distance of a colour, above and below a line.
struct ColourCount {
    int above = 0;
    int below = 0;
};
ColourCount CountColour(const QImage& page, const QColor& colour, double splitShare) {
    ColourCount count;
    const int split = int(page.height() * splitShare);
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - colour.red()) <= 12 &&
                std::abs(qGreen(p) - colour.green()) <= 12 &&
                std::abs(qBlue(p) - colour.blue()) <= 12) {
                ++(y < split ? count.above : count.below);
            }
        }
    }
    return count;
}

TEST_F(ReportPdfTest, PageOneDrawsTheGridInTheTileColoursAndFollowsTheModel) {
    const QImage branch = PdfPageImage(
        write(CheckedReport(test::TelvarBranchNetwork(), QString(), kDate), "branch.pdf"), 1, 60);
    const QImage start =
        PdfPageImage(write(CheckedReport(Z9KModel{}, QString(), kDate), "start.pdf"), 1, 60);
    ASSERT_FALSE(branch.isNull());
    ASSERT_FALSE(start.isNull());

    // The grid lies in the upper half of the page; the results below it have no tiles.
    const QColor frame(0, 79, 159);
    const QColor fill(195, 195, 195);
    const QColor wire(35, 35, 35);
    for (const QColor& colour : {frame, fill}) {
        SCOPED_TRACE(colour.name().toStdString());
        const ColourCount c = CountColour(branch, colour, 0.5);
        EXPECT_GT(c.above, 54 * 100); // 54 tiles of some 28 x 45 pixels at 60 dpi
        // below: only the edges of anti-aliased letters come close to the colour
        EXPECT_LT(c.below * 20, c.above) << c.below;
    }
    // The branch's junction, vertical line, bend and four lines in row 2 add wire where
    // the start network has empty tiles.
    const int branchWire = CountColour(branch, wire, 0.5).above;
    const int startWire = CountColour(start, wire, 0.5).above;
    EXPECT_GT(branchWire, startWire + 400) << branchWire << " vs " << startWire;
}

// A loudspeaker whose path is broken: the eight passes give it a red 0.0 V, out of limit,
// on page 1 and in the loudspeaker table alike; only the exact point says it has no path.
TEST_F(ReportPdfTest, ABrokenPathHasTheSameVerdictOnEveryPage) {
    Z9KModel m = test::TelvarBranchNetwork();
    m.cell(1, 4).typ = Leer; // slot 2's lead up to the trunk is gone
    const QString pdf = write(CheckedReport(m, QString(), kDate));
    const QString first = PdfText(pdf, 1).simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("0.0 V below 32.0 V \u2013 no path to the CCU")))
        << first.toStdString();
    const QString tables = PdfText(pdf, 2).simplified();
    EXPECT_TRUE(tables.contains(QStringLiteral(" 0.0 out of limit no path")))
        << tables.toStdString();
    EXPECT_FALSE(tables.contains(QStringLiteral("no path no path"))) << tables.toStdString();
}

TEST_F(ReportPdfTest, AReportWithoutFiguresSaysWhy) {
    Z9KModel zeroCrossSection = test::TelvarBranchNetwork();
    zeroCrossSection.cell(0, 0).querschnitt = 0.0;
    const struct {
        const char* name;
        ReportInput input;
        const char* says;
    } cases[] = {
        {"check not run",
         ReportInput{test::TelvarBranchNetwork(), QString(), kDate, std::nullopt, QString()},
         "has not been run"},
        {"network does not settle", CheckedReport(test::UnsettledNetwork(), QString(), kDate),
         "does not settle"},
        {"check stops with an error", CheckedReport(zeroCrossSection, QString(), kDate),
         "stopped with an error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = PdfText(write(c.input));
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        for (const char* figure :
             {"I(max)", "U(in,min)", "Eight passes", "Exact", " A ", "Headroom", "Cable runs"}) {
            EXPECT_FALSE(text.contains(QLatin1String(figure))) << figure << " in\n"
                                                               << text.toStdString();
        }
    }
    // What went wrong is named: the warning of the check, the cell with the zero.
    // (A paragraph's lines joined again.)
    EXPECT_TRUE(PdfText(write(cases[1].input))
                    .simplified()
                    .contains(QString::fromLatin1(kUnstableWarning.data())));
    EXPECT_TRUE(
        PdfText(write(cases[2].input)).simplified().contains(QStringLiteral("row 1, column 1")));
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    const QString path = QString::fromStdString((dir / "no-such-folder" / "report.pdf").string());
    try {
        WriteReportPdf(path, CheckedReport(test::TelvarBranchNetwork(), QString(), kDate));
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace z9k::report
