/*
 * Turns the cable schedule into CSV text: CsvText writes one table, ScheduleCsv joins the heading
 * and three tables, and ScheduleCsvFile puts a UTF-8 byte-order mark in front.
 */
#include "files/ScheduleCsv.h"

#include <cstddef>

namespace z9k {

std::string CsvText(const TextTable& table) {
    std::string out;
    const auto line = [&out](const auto& cells) {
        for (std::size_t n = 0; n < cells.size(); ++n) {
            if (n > 0) {
                out += ',';
            }
            const std::string& cell = cells[n];
            // A cell without comma, quote or line break goes out as is; otherwise each quote is
            // doubled inside surrounding quotes, so a"b becomes "a""b".
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char c : cell) {
                if (c == '"') {
                    out += '"';
                }
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    };
    line(table.header);
    for (const auto& row : table.rows) {
        line(row);
    }
    return out;
}

std::string ScheduleCsv(const CableSchedule& s) {
    TextTable heading;
    heading.header = {ScheduleHeading(s, ".")};
    std::string out = CsvText(heading);
    for (const TextTable& table :
         {ScheduleTable(s, "."), ScheduleSpeakerTable(s, "."), BillOfMaterialsTable(s, ".")}) {
        // This line end before each table makes an empty row between blocks.
        out += "\r\n";
        out += CsvText(table);
    }
    return out;
}

std::string ScheduleCsvFile(const CableSchedule& s) {
    return "\xEF\xBB\xBF" + ScheduleCsv(s);
}

} // namespace z9k
