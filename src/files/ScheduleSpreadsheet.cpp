#include "files/ScheduleSpreadsheet.h"

#include "base/Errors.h"

#include "base/FileAccess.h"
#include "base/Wording.h"
#include "model/NumberFormat.h"
#include "plan/CableSizing.h"

#include <xlsxwriter.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace z9k {
namespace {

// A cell of a row: a text, a number shown with the decimals of the schedule's tables, or
// nothing.
struct Cell {
    static constexpr int kWhole = -1; // a count, in the sheet's general format
    enum class Kind { Empty, Text, Number } kind = Kind::Empty;
    std::string text;
    double number = 0.0;
    int decimals = kWhole;
};

Cell Text(std::string text) {
    return Cell{Cell::Kind::Text, std::move(text), 0.0, Cell::kWhole};
}
Cell Number(double value, int decimals = Cell::kWhole) {
    return Cell{Cell::Kind::Number, {}, value, decimals};
}
Cell Number(const std::optional<double>& value, int decimals) {
    return value && std::isfinite(*value) ? Number(*value, decimals) : Cell{};
}

// One workbook being written to a file; closed (and so written) by close(), or
// discarded unwritten by the destructor.
class Workbook {
public:
    explicit Workbook(const std::filesystem::path& file) {
        const std::string name = file.string();
        m_book = workbook_new(name.c_str());
        if (!m_book) {
            throw std::runtime_error(
                Translate("ScheduleSpreadsheet", "the workbook cannot be made"));
        }
        m_head = workbook_add_format(m_book);
        format_set_bold(m_head);
        format_set_text_wrap(m_head);
        format_set_align(m_head, LXW_ALIGN_VERTICAL_TOP);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook() {
        if (m_book) {
            workbook_close(m_book); // an error here leaves a temporary file that is removed
        }
    }

    lxw_worksheet* sheet(const std::string& name) {
        lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.c_str());
        if (!sheet) {
            throw std::runtime_error(
                Translate("ScheduleSpreadsheet", "the workbook cannot be made"));
        }
        return sheet;
    }

    void heads(lxw_worksheet* sheet, lxw_row_t row, const std::vector<std::string>& heads) {
        for (std::size_t c = 0; c < heads.size(); ++c) {
            worksheet_write_string(sheet, row, lxw_col_t(c), heads[c].c_str(), m_head);
            // Wide enough for a figure and most heads; a long head wraps.
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 16.0, nullptr);
        }
    }

    void cells(lxw_worksheet* sheet, lxw_row_t row, const std::vector<Cell>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const Cell& cell = cells[c];
            switch (cell.kind) {
            case Cell::Kind::Empty:
                break;
            case Cell::Kind::Text:
                worksheet_write_string(sheet, row, lxw_col_t(c), cell.text.c_str(), nullptr);
                break;
            case Cell::Kind::Number:
                worksheet_write_number(sheet, row, lxw_col_t(c), cell.number,
                                       cell.decimals == Cell::kWhole
                                           ? nullptr
                                           : numberFormat(cell.decimals));
                break;
            }
        }
    }

    void title(lxw_worksheet* sheet, const std::string& text) {
        worksheet_write_string(sheet, 0, 0, text.c_str(), nullptr);
    }

    // Writes the file; throws with libxlsxwriter's reason when it cannot.
    void close() {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR) {
            throw std::runtime_error(lxw_strerror(error));
        }
    }

private:
    // "0.000" for three decimals.
    lxw_format* numberFormat(int decimals) {
        const std::string format = decimals > 0 ? "0." + std::string(std::size_t(decimals), '0') : "0";
        for (const auto& [name, f] : m_formats) {
            if (name == format) {
                return f;
            }
        }
        lxw_format* f = workbook_add_format(m_book);
        format_set_num_format(f, format.c_str());
        m_formats.emplace_back(format, f);
        return f;
    }

    lxw_workbook* m_book = nullptr;
    lxw_format* m_head = nullptr;
    std::vector<std::pair<std::string, lxw_format*>> m_formats;
};

void WriteRuns(Workbook& book, const CableSchedule& s) {
    lxw_worksheet* sheet = book.sheet(Translate("ScheduleSpreadsheet", "Runs"));
    book.title(sheet, ScheduleHeading(s, "."));
    // The heads of the schedule's table; the longest length gets its unit here, where
    // its figure is a number.
    std::vector<std::string> heads = ScheduleTable(CableSchedule{}, ".").header;
    heads[8] += " (m)";
    book.heads(sheet, 2, heads);
    const std::string yes = Translate("CableSchedule", "yes");
    const std::string no = Translate("CableSchedule", "no");
    lxw_row_t row = 3;
    for (const ScheduleRow& r : s.rows) {
        Cell longest;
        if (r.longest) {
            // Down to the centimetre, as the schedule shows it: the figure keeps the limits.
            longest = r.longest->kind == RunLengthLimit::Kind::UpTo
                          ? Number(std::floor(r.longest->longest * 100.0) / 100.0, kLengthDecimals)
                          : Text(LongestLengthText(*r.longest, "."));
        }
        book.cells(sheet, row++,
                   {Number(r.row + 1), Number(r.column + 1), Number(r.lengthM, kLengthDecimals),
                    Text(CableTypeShownName(r.cableType)),
                    Number(r.crossSectionMm2, kCrossSectionDecimals),
                    Number(r.resistanceOhm, kResistanceDecimals),
                    Number(r.currentA, kExactDecimals), Number(r.dropV, kExactDecimals), longest,
                    Text(r.feedsLoudspeaker ? yes : no)});
    }
}

void WriteMaterials(Workbook& book, const CableSchedule& s) {
    lxw_worksheet* sheet = book.sheet(Translate("ScheduleSpreadsheet", "Bill of materials"));
    book.heads(sheet, 0, BillOfMaterialsTable(CableSchedule{}, ".").header);
    lxw_row_t row = 1;
    int runs = 0;
    for (const MaterialLine& m : s.materials) {
        book.cells(sheet, row++,
                   {Text(CableTypeShownName(m.cableType)),
                    Number(m.crossSectionMm2, kCrossSectionDecimals), Number(double(m.runs)),
                    Number(m.lengthM, kLengthDecimals), Number(m.copperKg, kMassDecimals)});
        runs += m.runs;
    }
    book.cells(sheet, row,
               {Text(Translate("CableSchedule", "Total")), Cell{}, Number(double(runs)),
                Number(s.totalLengthM, kLengthDecimals), Number(s.totalCopperKg, kMassDecimals)});
}

// A name beside `path` for the workbook while it is made: the target's name with a random
// part and ".tmp", in the same folder (the user's, never a shared one).
std::filesystem::path WorkingName(const std::filesystem::path& path) {
    std::random_device random;
    std::filesystem::path working = path;
    working += "." + std::to_string(random()) + ".tmp";
    return working;
}

} // namespace

void WriteScheduleSpreadsheet(const CableSchedule& schedule, const std::filesystem::path& path) {
    const std::string name = DisplayPath(path);
    const auto fail = [&name](const std::string& reason) {
        return SpreadsheetError(
            Substitute(Translate("ScheduleSpreadsheet", "Cannot write the spreadsheet %1: %2."),
                       {QuotedText(name), reason}));
    };
    const std::filesystem::path working = WorkingName(path);
    std::string bytes;
    try {
        Workbook book(working);
        WriteRuns(book, schedule);
        WriteMaterials(book, schedule);
        book.close();
        // Read back and written as every save is: the target is replaced only when whole.
        bytes = ReadFileBytes(working, std::size_t(256) << 20);
    } catch (const std::system_error& e) {
        RemoveQuietly(working);
        throw fail(e.code().message());
    } catch (const std::runtime_error& e) {
        RemoveQuietly(working);
        throw fail(e.what());
    }
    RemoveQuietly(working);
    try {
        WriteFileReplacing(path, bytes);
    } catch (const std::system_error& e) {
        throw fail(e.code().message());
    }
}

} // namespace z9k
