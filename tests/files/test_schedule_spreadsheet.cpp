// The cable schedule as a spreadsheet: the .xlsx is read back as what it is, a zip of XML
// (python3's zipfile, from Debian), cell by cell: numbers as numbers, words as words, the
// units in the heads; and the CSV export begins with a UTF-8 byte-order mark.
#include "FileTestSupport.h"
#include "Process.h"
#include "files/ScheduleCsv.h"
#include "plan/CableSchedule.h"
#include "files/ScheduleSpreadsheet.h"
#include "model/CableCatalog.h"
#include "model/Examples.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace z9k {
namespace {

// Every cell of every sheet: "sheet name" -> "B4" -> {"n" or "s", value as written}.
struct Sheets {
    // The type is "s" for a shared string, "n" for a number, or the cell's own t attribute for any
    // other type; the value is the text exactly as the reader printed it.
    std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> cells;
    std::vector<std::string> order; // the sheets' names in the workbook's order
};

// Reads the workbook as Excel does: the sheets from xl/workbook.xml, the cells from each
// sheet's XML, shared strings resolved.
constexpr const char* kReader = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
rel = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id'
z = zipfile.ZipFile(sys.argv[1])
strings = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        strings.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
rels = {r.get('Id'): r.get('Target') for r in ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))}
for sheet in ET.fromstring(z.read('xl/workbook.xml')).find('m:sheets', ns):
    print('SHEET\t' + sheet.get('name'))
    data = ET.fromstring(z.read('xl/' + rels[sheet.get(rel)]))
    for c in data.iter('{%s}c' % ns['m']):
        v = c.find('m:v', ns)
        if v is None:
            continue
        if c.get('t') == 's':
            print('%s\ts\t%s' % (c.get('r'), strings[int(v.text)].replace('\n', ' ')))
        elif c.get('t') in (None, 'n'):
            print('%s\tn\t%s' % (c.get('r'), v.text))
        else:
            print('%s\t%s\t%s' % (c.get('r'), c.get('t'), v.text))
)";

// Runs the reader script under python3 and parses its tab-separated output. A "SHEET\t" line
// switches the current sheet and records its place in the order; every other line holds a
// reference, a type and a value. A nonzero exit status is reported, but parsing still goes on with
// whatever output arrived.
Sheets ReadBack(const std::filesystem::path& file) {
    std::string out, err;
    const int status = test::RunProgram({"python3", "-c", kReader, file.string()}, &out, &err);
    EXPECT_EQ(status, 0) << err;
    Sheets sheets;
    std::istringstream lines(out);
    std::string line, sheet;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        // rfind with position 0 is a prefix test; substr(6) then skips the six characters of
        // "SHEET\t".
        if (line.rfind("SHEET\t", 0) == 0) {
            sheet = line.substr(6);
            sheets.order.push_back(sheet);
            continue;
        }
        // The value is everything after the second tab, so a value containing tabs stays whole.
        // The reader turns line breaks inside strings into spaces, so each cell stays on one line.
        const auto tab2 = line.find('\t', tab + 1);
        // A repeated reference on the same sheet overwrites the earlier entry.
        sheets.cells[sheet][line.substr(0, tab)] = {line.substr(tab + 1, tab2 - tab - 1),
                                                    line.substr(tab2 + 1)};
    }
    return sheets;
}

class ScheduleSpreadsheetTest : public ::testing::Test {
protected:
    // The body runs after catalog, schedule and dir are constructed. It gives cell (0, 0) a
    // catalogue cable type so that the bill of materials has a named row, then builds the schedule
    // from the changed model.
    ScheduleSpreadsheetTest() {
        Z9KModel m = ExampleBranchNetwork();
        // Row 1, column 1 of a catalogue type, so the bill names it.
        ApplyCableType(m.cell(0, 0), *catalog.Find("IEC 60228 class 2, 2.5 mm\u00b2"));
        schedule = BuildCableSchedule(m, Conditions{36.0, 60.0}, catalog);
    }
    // Joins a name onto the fixture's temporary folder, which is fresh for each test.
    std::filesystem::path file(const char* name) const { return dir.path() / name; }

    CableCatalog catalog;
    CableSchedule schedule;
    test::TempDir dir;
};

TEST_F(ScheduleSpreadsheetTest, RunsAndMaterialsAsNumbersWithTheUnitsInTheHeads) {
    if (test::FindProgram("python3").empty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    // At least two runs are required, so the row loop checks more than one spreadsheet line.
    ASSERT_GE(schedule.rows.size(), 2u);
    ASSERT_TRUE(schedule.solvable);
    WriteScheduleSpreadsheet(schedule, file("cables.xlsx"));
    const Sheets sheets = ReadBack(file("cables.xlsx"));
    ASSERT_EQ(sheets.order, (std::vector<std::string>{"Runs", "Bill of materials"}));

    auto runs = sheets.cells.at("Runs");
    EXPECT_EQ(runs["A1"], (std::pair<std::string, std::string>{"s", ScheduleHeading(schedule)}));
    const struct {
        const char* column;
        const char* head;
    } heads[] = {{"A", "Row"},
                 {"B", "Column"},
                 {"C", "Length (m)"},
                 {"D", "Cable type"},
                 {"E", "Cross section (mm\u00b2)"},
                 {"F", "Loop resistance (\u03a9)"},
                 {"G", "Exact current (A)"},
                 {"H", "Voltage drop (V)"},
                 {"I", "Longest length at 20 % reserve (m)"},
                 {"J", "Feeds a loudspeaker"}};
    for (const auto& h : heads) {
        SCOPED_TRACE(h.column);
        EXPECT_EQ(runs[std::string(h.column) + "3"],
                  (std::pair<std::string, std::string>{"s", h.head}));
    }
    for (std::size_t n = 0; n < schedule.rows.size(); ++n) {
        const ScheduleRow& r = schedule.rows[n];
        const std::string line = std::to_string(n + 4);
        SCOPED_TRACE("row " + line);
        // Checks that the cell is numeric and parses it. A text cell yields -1.0 instead of
        // reaching stod, which would throw on non-numeric text.
        const auto number = [&](const char* column) {
            const auto& cell = runs[column + line];
            EXPECT_EQ(cell.first, "n") << column << " holds " << cell.second;
            return cell.first == "n" ? std::stod(cell.second) : -1.0;
        };
        // Row and column indices are zero-based in the schedule but one-based in the sheet.
        EXPECT_EQ(number("A"), r.row + 1);
        EXPECT_EQ(number("B"), r.column + 1);
        EXPECT_EQ(number("C"), r.lengthM);
        EXPECT_EQ(runs["D" + line].second, CableTypeShownName(r.cableType));
        EXPECT_EQ(number("E"), r.crossSectionMm2);
        // The derived values are compared with EXPECT_DOUBLE_EQ, which allows a few units in the
        // last place after the round trip through text.
        EXPECT_DOUBLE_EQ(number("F"), *r.resistanceOhm);
        EXPECT_DOUBLE_EQ(number("G"), *r.currentA);
        EXPECT_DOUBLE_EQ(number("H"), *r.dropV);
        ASSERT_TRUE(r.longest.has_value());
        // An UpTo limit is written as a number, checked here within 0.01 m; any other kind is
        // written as text.
        if (r.longest->kind == RunLengthLimit::Kind::UpTo) {
            EXPECT_NEAR(number("I"), r.longest->longest, 0.01);
        } else {
            EXPECT_EQ(runs["I" + line].first, "s");
        }
        EXPECT_EQ(runs["J" + line].second, r.feedsLoudspeaker ? "yes" : "no");
    }

    auto bill = sheets.cells.at("Bill of materials");
    EXPECT_EQ(bill["A1"].second, "Cable type");
    EXPECT_EQ(bill["B1"].second, "Cross section (mm\u00b2)");
    EXPECT_EQ(bill["E1"].second, "Copper (kg)");
    ASSERT_FALSE(schedule.materials.empty());
    EXPECT_EQ(bill["A2"].second, "IEC 60228 class 2, 2.5 mm\u00b2");
    EXPECT_EQ(bill["B2"], (std::pair<std::string, std::string>{"n", "2.5"}));
    // The total row follows the heads in row 1 and one row per material: with three materials,
    // rows 2 to 4 hold them and row 5 holds the total.
    const std::string total = std::to_string(schedule.materials.size() + 2);
    EXPECT_EQ(bill["A" + total].second, "Total");
    EXPECT_EQ(bill["C" + total].first, "n");
    // Column C of the total counts the runs, D sums their lengths and E sums the copper.
    EXPECT_EQ(std::stoi(bill["C" + total].second), int(schedule.rows.size()));
    EXPECT_EQ(bill["D" + total].first, "n");
    EXPECT_DOUBLE_EQ(std::stod(bill["D" + total].second), schedule.totalLengthM);
    EXPECT_DOUBLE_EQ(std::stod(bill["E" + total].second), schedule.totalCopperKg);
}

TEST_F(ScheduleSpreadsheetTest, AFailedWriteNamesTheFileAndKeepsWhatWasThere) {
    // A folder that does not exist: nothing is written, nothing left behind.
    const std::filesystem::path missing = file("no-such-folder") / "cables.xlsx";
    try {
        WriteScheduleSpreadsheet(schedule, missing);
        // Reached only if no error is thrown; exceptions of any other type are not caught here.
        ADD_FAILURE() << "no error";
    } catch (const SpreadsheetError& e) {
        EXPECT_NE(std::string(e.what()).find("cables.xlsx"), std::string::npos) << e.what();
    }
    // A target that is a folder cannot be replaced; the folder stays, and no working file
    // stays beside it.
    std::filesystem::create_directory(file("taken.xlsx"));
    EXPECT_THROW(WriteScheduleSpreadsheet(schedule, file("taken.xlsx")), SpreadsheetError);
    EXPECT_TRUE(std::filesystem::is_directory(file("taken.xlsx")));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // The single entry is taken.xlsx, so neither failure created the missing folder or left a
    // working file behind.
    EXPECT_EQ(entries, 1);
}

TEST_F(ScheduleSpreadsheetTest, CsvFileStartsWithTheByteOrderMark) {
    // ScheduleCsvFile must equal the three UTF-8 byte-order-mark bytes followed by ScheduleCsv's
    // text, unchanged.
    const std::string csv = ScheduleCsvFile(schedule);
    ASSERT_GE(csv.size(), 3u);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3), ScheduleCsv(schedule));
    // The byte-order mark once, before the first cell only.
    EXPECT_EQ(csv.find("\xEF\xBB\xBF", 3), std::string::npos);
}

} // namespace
} // namespace z9k
