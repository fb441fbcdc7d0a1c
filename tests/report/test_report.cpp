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
#include <QRegularExpression>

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

// The tables follow the results on page 1 as far as it has room: the loudspeakers whole,
// the cable runs from their head on, continued on page 2 (the charts and the cable
// schedule follow there, the bill of materials on page 3).
TEST_F(ReportPdfTest, TheTablesFollowTheResultsOnPageOneWhereTheyFit) {
    const ReportInput input = CheckedReport(test::TelvarBranchNetwork(), QString(), kDate);
    ASSERT_TRUE(input.results);
    const QString pdf = write(input);
    ASSERT_EQ(PdfPageCount(pdf), 3);
    const QString first = PdfText(pdf, 1);
    const qsizetype results = first.indexOf(QStringLiteral("Results of the Z9K System Check"));
    const qsizetype speakers = first.indexOf(QStringLiteral("\nLoudspeakers\n"));
    const qsizetype runs = first.indexOf(QStringLiteral("\nCable runs on the routed paths\n"));
    ASSERT_GE(results, 0) << first.toStdString();
    EXPECT_GT(speakers, results) << first.toStdString();
    EXPECT_GT(runs, speakers) << first.toStdString();
    // Both loudspeaker rows (the verdict words are the table's, the results say "below
    // 32.0 V") and the first cable runs are on page 1.
    EXPECT_EQ(first.count(QStringLiteral("out of limit")), 2) << first.toStdString();
    EXPECT_EQ(first.count(QStringLiteral("within limit")), 2) << first.toStdString();
    EXPECT_TRUE(first.mid(runs).contains(QStringLiteral("Straight Line"))) << first.toStdString();
}

// The rows of the cable run table on each page: lines that start with a row and a column
// number and name the kind of the cell.
int CableRunRows(const QString& page) {
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\d+\\s+\\d+\\s+(Straight Line|Junction|Bend|Vertical Line)"),
        QRegularExpression::MultilineOption);
    int count = 0;
    for (auto it = row.globalMatch(page); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

TEST_F(ReportPdfTest, ALongCableTableGoesOnWithItsHeadOnTheNextPage) {
    // Every row routed, and no loudspeaker: the results are short, so the 50 cells on
    // paths start below them on page 1, more than the rest of the page holds.
    Z9KModel dense = ExampleDenseNetwork();
    for (int k = 0; k < kSlotCount; ++k) {
        dense.slot(k) = TKR_XX{};
    }
    const ReportInput input = CheckedReport(dense, QString(), kDate);
    ASSERT_TRUE(input.results);
    const QString pdf = write(input);
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    const QString head = QStringLiteral("Exact current (A)");
    int rows = 0;
    int pagesWithRows = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfText(pdf, page);
        const int here = CableRunRows(text);
        if (here == 0) {
            continue;
        }
        ++pagesWithRows;
        rows += here;
        // Its head once on every page it is on, above the page's first row.
        EXPECT_EQ(text.count(head), 1) << text.toStdString();
        EXPECT_LT(text.indexOf(head), text.indexOf(QStringLiteral("Straight Line")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
    }
    EXPECT_GE(pagesWithRows, 2) << PdfText(pdf).toStdString();
    // No row lost or doubled at the page break.
    EXPECT_EQ(rows, int(input.results->details.cableRuns.size()));
    // The table starts on page 1, below the results.
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("Cable runs on the routed paths")));
}

// The dense example, every row routed (some 50 cable runs), with rows above the cable run table
// that push it down a row at a time: each loudspeaker takes a row of the results and one
// of the loudspeaker table, and a slot that draws power without a loudspeaker a row of
// the latter. `rowsAbove` counts both tables' rows, from 3 up to 13.
Z9KModel DenseWithRowsAbove(int rowsAbove) {
    const int speakers = (rowsAbove - 1) / 2;
    const int powerOnly = (rowsAbove - 1) % 2;
    Z9KModel m = ExampleDenseNetwork();
    for (int k = 0; k < kSlotCount; ++k) {
        if (k >= speakers + powerOnly) {
            m.slot(k) = TKR_XX{};
        } else if (k >= speakers) {
            m.slot(k).typ = 0;
        }
    }
    return m;
}

// A table starts on a page only with its title, its head and at least three rows below
// them, else on the next page. Pushed down the page a row at a time, the cable run table
// starts at the foot of page 1 with three rows, and with room for two it starts on page 2.
TEST_F(ReportPdfTest, ATableStartsOnAPageOnlyWithThreeRows) {
    const QString title = QStringLiteral("Cable runs on the routed paths");
    const QString head = QStringLiteral("Exact current (A)");
    int threeAtTheFoot = 0; // the rows above that leave room for three rows, no more
    int movedAfterThree = 0;
    for (int rowsAbove = 5; rowsAbove <= 13; ++rowsAbove) {
        SCOPED_TRACE(rowsAbove);
        const ReportInput input = CheckedReport(DenseWithRowsAbove(rowsAbove), QString(), kDate);
        ASSERT_TRUE(input.results);
        const int total = int(input.results->details.cableRuns.size());
        ASSERT_GT(total, 40);
        const QString pdf = write(input);
        const int pages = PdfPageCount(pdf);
        int start = 0;
        int rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfText(pdf, page);
            const int here = CableRunRows(text);
            if (start == 0 && text.contains(title)) {
                start = page;
                EXPECT_GE(here, 3) << text.toStdString();
                EXPECT_GT(text.indexOf(head), text.indexOf(title)) << text.toStdString();
                if (page == 1 && here == 3) {
                    threeAtTheFoot = rowsAbove;
                } else if (page == 2 && threeAtTheFoot == rowsAbove - 1) {
                    movedAfterThree = rowsAbove;
                }
            }
            rows += here;
        }
        ASSERT_GT(start, 0);
        EXPECT_EQ(rows, total);
    }
    // The rows above have taken the table to the foot of page 1, and past it.
    EXPECT_GT(threeAtTheFoot, 0);
    EXPECT_EQ(movedAfterThree, threeAtTheFoot + 1);
}

// A column head wraps between its words, never inside a figure with its unit ("Margin to
// 32.0 V (V)" is never cut between 32.0 and V), with either decimal separator.
TEST_F(ReportPdfTest, AColumnHeadKeepsAFigureWithItsUnit) {
    for (const char* sep : {".", ","}) {
        SCOPED_TRACE(sep);
        ReportInput input = CheckedReport(test::TelvarBranchNetwork(), QString(), kDate);
        input.decimalSeparator = sep;
        const QString text = PdfText(write(input));
        const QString limit = QStringLiteral("32") + QLatin1String(sep) + QStringLiteral("0");
        EXPECT_TRUE(text.contains(QStringLiteral("Margin to ") + limit + QStringLiteral(" V")))
            << text.toStdString();
        // Every 32.0 on the pages is followed by its V.
        const QRegularExpression cut(QStringLiteral("\\b") + QRegularExpression::escape(limit) +
                                     QStringLiteral("\\b(?! V\\b)"));
        EXPECT_FALSE(cut.match(text).hasMatch()) << cut.match(text).capturedStart() << " in\n"
                                                 << text.toStdString();
    }
}

// The loudspeaker table's "Differs" column marks a loudspeaker whose exact verdict is not
// that of the eight passes; where none differs it is left out rather than standing empty.
TEST_F(ReportPdfTest, TheDiffersColumnStandsOnlyWhereAVerdictDiffers) {
    const QString same =
        PdfText(write(CheckedReport(test::TelvarBranchNetwork(), QString(), kDate), "same.pdf"));
    EXPECT_TRUE(same.contains(QStringLiteral("Margin to 32.0 V"))) << same.toStdString();
    EXPECT_FALSE(same.contains(QStringLiteral("Differs"))) << same.toStdString();

    const ReportInput input = CheckedReport(ExampleBlackButExactlyLow(), QString(), kDate);
    ASSERT_TRUE(input.results);
    ASSERT_EQ(input.results->details.slots.size(), 2U);
    ASSERT_TRUE(input.results->details.slots[1].differs);
    const QString text = PdfText(write(input, "differs.pdf"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Differs")));
    // Slot 3 draws power but has no speaker placed, so nothing of it is judged; slot 4's
    // eighth pass is black, its exact voltage below the limit.
    const QRegularExpression slot(QStringLiteral("^\\s*(\\d) Test speaker\\b.*$"));
    int found = 0;
    for (const QString& line : lines) {
        const auto match = slot.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        ++found;
        SCOPED_TRACE(line.toStdString());
        const bool differs = match.captured(1) == QStringLiteral("4");
        EXPECT_EQ(line.trimmed().endsWith(QStringLiteral(" yes")), differs);
    }
    EXPECT_EQ(found, 2) << text.toStdString();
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

// Pixels of page 1 that lie in a patch of a colour, above and below a line: each counted
// pixel and its neighbours to the right, below and diagonally are within a small distance
// of it. Tiles are patches of their colours; letters are too thin for one, so the ink of
// the text and the tables below the grid (anti-aliased edges come close to any grey) is
// not counted.
struct ColourCount {
    int above = 0;
    int below = 0;
};
ColourCount CountColour(const QImage& page, const QColor& colour, double splitShare) {
    const auto near = [&colour](QRgb p) {
        return std::abs(qRed(p) - colour.red()) <= 12 &&
               std::abs(qGreen(p) - colour.green()) <= 12 &&
               std::abs(qBlue(p) - colour.blue()) <= 12;
    };
    ColourCount count;
    const int split = int(page.height() * splitShare);
    for (int y = 0; y + 1 < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        const auto* next = reinterpret_cast<const QRgb*>(page.constScanLine(y + 1));
        for (int x = 0; x + 1 < page.width(); ++x) {
            if (near(line[x]) && near(line[x + 1]) && near(next[x]) && near(next[x + 1])) {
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
    const struct {
        QColor colour;
        int least; // patch pixels of 54 tiles of some 28 x 45 pixels at 60 dpi
    } tileColours[] = {{frame, 54 * 25}, {fill, 54 * 100}};
    for (const auto& t : tileColours) {
        SCOPED_TRACE(t.colour.name().toStdString());
        const ColourCount c = CountColour(branch, t.colour, 0.5);
        EXPECT_GT(c.above, t.least);
        // below: the results and the tables, text without tiles
        EXPECT_LT(c.below * 20, c.above) << c.below;
    }
    // The branch's junction, vertical line, bend and four lines in row 2 add wire where
    // the start network has empty tiles.
    const int branchWire = CountColour(branch, wire, 0.5).above;
    const int startWire = CountColour(start, wire, 0.5).above;
    EXPECT_GT(branchWire, startWire + 400) << branchWire << " vs " << startWire;
}

// The drawing numbers rows and columns from 1, as the tables and every other text do.
TEST_F(ReportPdfTest, TheDrawingCountsRowsAndColumnsFromOne) {
    const QString text =
        PdfText(write(CheckedReport(test::TelvarBranchNetwork(), QString(), kDate))).simplified();
    const qsizetype results = text.indexOf(QStringLiteral("Results of the Z9K System Check"));
    ASSERT_GT(results, 0) << text.toStdString();
    const QString drawing = text.left(results);
    EXPECT_TRUE(drawing.contains(QStringLiteral(" 1 2 3 4 5 6 7 8 9 "))) << drawing.toStdString();
    EXPECT_FALSE(drawing.contains(QStringLiteral(" 0 1 2 "))) << drawing.toStdString();
    EXPECT_TRUE(drawing.endsWith(QStringLiteral(" 6 "))) << drawing.toStdString();
}

// A loudspeaker whose path is broken: the eight passes give it a red 0.0 V, out of limit,
// on page 1 and in the loudspeaker table alike; only the exact point says it has no path.
TEST_F(ReportPdfTest, ABrokenPathHasTheSameVerdictOnEveryPage) {
    Z9KModel m = test::TelvarBranchNetwork();
    m.cell(1, 4).typ = Leer; // slot 2's lead up to the trunk is gone
    const QString text = PdfText(write(CheckedReport(m, QString(), kDate))).simplified();
    const qsizetype table = text.indexOf(QStringLiteral(" Loudspeakers Gain Power"));
    ASSERT_GT(table, 0) << text.toStdString();
    const QString results = text.left(table);
    const QString tables = text.mid(table);
    EXPECT_TRUE(results.contains(QStringLiteral("0.0 V below 32.0 V \u2013 no path to the CCU")))
        << results.toStdString();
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
