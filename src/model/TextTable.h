// Z9K System Check - a table as text cells that say what they hold, for the windows, the
// report, the clipboard and the CSV file alike. A view takes a cell's alignment and colour
// from what the cell is, never from reading its text back.
#pragma once

#include "model/CheckRules.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace z9k {

struct TextCell {
    enum class Kind {
        Text,    // a name or a word: left-aligned
        Number,  // a figure without its unit (the head names it), or a count: right-aligned
        Verdict, // a judgement of a figure: left-aligned, in the colour of the verdict
        Differs, // marks its row as one whose two verdicts differ when it is not empty
    };

    std::string text; // empty: no figure
    Kind kind = Kind::Text;
    // A verdict cell's verdict. Without one, a non-empty verdict cell says that there is no
    // operating point to judge, which breaks the limits all the same.
    std::optional<Verdict> verdict;

    TextCell() = default;
    TextCell(std::string words) : text(std::move(words)) {} // NOLINT: a word is a text cell
    TextCell(const char* words) : text(words) {}            // NOLINT

    static TextCell Number(std::string figure) { return {std::move(figure), Kind::Number}; }
    // A figure in fixed notation (FormatFixed), empty when absent.
    static TextCell Figure(const std::optional<double>& value, int decimals,
                           std::string_view decimalSeparator);
    static TextCell Judged(const std::optional<Verdict>& judged, std::string words) {
        TextCell cell{std::move(words), Kind::Verdict};
        cell.verdict = judged;
        return cell;
    }
    static TextCell Mark(std::string words) { return {std::move(words), Kind::Differs}; }

    bool empty() const { return text.empty(); }

    // A verdict cell that is not within the limit: out of it, no path or no operating point.
    bool breaksLimit() const {
        return kind == Kind::Verdict && !text.empty() && verdict != Verdict::WithinLimit;
    }

    friend bool operator==(const TextCell& a, const TextCell& b) {
        return a.text == b.text && a.kind == b.kind && a.verdict == b.verdict;
    }
    // A cell reads as its text.
    friend bool operator==(const TextCell& a, const std::string& b) { return a.text == b; }
    friend bool operator==(const TextCell& a, const char* b) { return a.text == b; }
    friend bool operator==(const std::vector<TextCell>& a, const std::vector<std::string>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const TextCell& x, const std::string& y) { return x.text == y; });
    }
    operator const std::string&() const { return text; } // NOLINT: a cell reads as its text
    friend std::ostream& operator<<(std::ostream& out, const TextCell& cell) {
        return out << cell.text;
    }

private:
    TextCell(std::string words, Kind what) : text(std::move(words)), kind(what) {}
};

// A table: the heads, then rows of cells. Numbers are in fixed notation with the window's
// decimals and the given separator, without units (the heads name them), so that they
// paste into a spreadsheet as numbers; an absent figure is an empty cell.
struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<TextCell>> rows;
};

// The header row and the rows, cells separated by tabs, each row ended by a newline. A
// tab or line break inside a cell (a speaker name from a file) becomes a blank.
std::string TabSeparated(const TextTable& table);

} // namespace z9k
