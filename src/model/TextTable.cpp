/*
 * Turns a table into tab-separated text. Tabs, carriage returns and line feeds inside a cell
 * become blanks, so the only tabs and newlines in the output are the separators.
 */
#include "model/TextTable.h"

#include "model/NumberFormat.h"

namespace z9k {
namespace {

void AppendCell(std::string& out, std::string_view text) {
    for (const char c : text) {
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
}

} // namespace

TextCell TextCell::Figure(const std::optional<double>& value, int decimals,
                          std::string_view decimalSeparator) {
    return Number(FormatFixed(value, decimals, decimalSeparator));
}

// The header and each row are written the same way: a tab before every cell but the first, and a
// newline after the row.
std::string TabSeparated(const TextTable& table) {
    std::string out;
    for (std::size_t n = 0; n < table.header.size(); ++n) {
        out += n > 0 ? "\t" : "";
        AppendCell(out, table.header[n]);
    }
    out += '\n';
    for (const auto& row : table.rows) {
        for (std::size_t n = 0; n < row.size(); ++n) {
            out += n > 0 ? "\t" : "";
            AppendCell(out, row[n].text);
        }
        out += '\n';
    }
    return out;
}

} // namespace z9k
