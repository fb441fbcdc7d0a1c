// Z9K System Check - how a table of the report goes onto its pages: where it starts, and
// how many of its rows each page it is on takes.
#pragma once

#include <cstddef>
#include <vector>

namespace z9k::report {

// The rows a table starts a page with at least, below its title and head; fewer only where
// the table has no more.
inline constexpr std::size_t kLeastRowsAtStart = 3;

// What a table takes of a page's height: its title (on its first page only), its head
// (on every page it is on) and each row.
struct TableHeights {
    double title = 0.0;
    double head = 0.0;
    double row = 0.0;
};

struct TablePages {
    bool nextPage = false;         // it starts on the next page, not on the current one
    std::vector<std::size_t> rows; // its rows on each page it is on, from its first
};

// Where a table of `rows` rows goes, with `room` left on the current page and `page` on a
// whole one. It starts on the current page where that has room for its title, its head
// and kLeastRowsAtStart rows (or all of them, when it has fewer), or where nothing stands
// on the page yet (`room` is `page`); else on the next page. Each page takes as many rows
// as it has room for, but never leaves the last row alone on a page: the row before it
// goes with it. A page takes one row at least, however little room it has.
TablePages PlanTablePages(std::size_t rows, const TableHeights& heights, double room, double page);

} // namespace z9k::report
