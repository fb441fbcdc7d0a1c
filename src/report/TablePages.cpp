#include "report/TablePages.h"

#include <algorithm>
#include <cmath>

namespace z9k::report {
namespace {

// The rows of the `left` still to go that a page with `space` below its head takes.
std::size_t RowsOnPage(double space, double row, std::size_t left) {
    // A hair of rounding never costs a row that fits.
    const auto fit = space < row ? std::size_t(0) : std::size_t(std::floor(space / row + 1e-6));
    if (fit >= left) {
        return left;
    }
    if (left - fit == 1) {
        return fit > 0 ? fit - 1 : 0;
    }
    return fit;
}

} // namespace

TablePages PlanTablePages(std::size_t rows, const TableHeights& heights, double room, double page) {
    TablePages plan;
    const double above = heights.title + heights.head;
    const std::size_t atStart = std::min(rows, kLeastRowsAtStart);
    if (room < page && (room < above || RowsOnPage(room - above, heights.row, rows) < atStart)) {
        plan.nextPage = true;
        room = page;
    }
    std::size_t left = rows;
    double space = room - above;
    do {
        const std::size_t here =
            std::min(left, std::max<std::size_t>(RowsOnPage(space, heights.row, left), 1));
        plan.rows.push_back(here);
        left -= here;
        space = page - heights.head;
    } while (left > 0);
    return plan;
}

} // namespace z9k::report
