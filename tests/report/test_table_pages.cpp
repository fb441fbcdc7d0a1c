// Where a table of the report goes onto its pages: it starts on a page only with its title,
// its head and three rows, and never leaves its last row alone.
#include "report/TablePages.h"

#include <gtest/gtest.h>

#include <vector>

namespace z9k::report {
namespace {

// A title and a head of 10 each, rows of 10, pages of 1000: a page the table goes on to
// holds 99 rows below its head.
TEST(TablePages, ATableStartsWithThreeRowsAndEndsWithTwo) {
    const TableHeights heights{10.0, 10.0, 10.0};
    struct Case {
        const char* name;
        std::size_t rows;
        double room;
        bool nextPage;
        std::vector<std::size_t> perPage;
    };
    const Case cases[] = {
        {"room for three rows: it starts", 10, 50.0, false, {3, 7}},
        {"room for a hair less than three: the next page", 10, 49.9, true, {10}},
        {"room for two rows: the next page", 10, 45.0, true, {10}},
        {"two rows where two fit", 2, 40.0, false, {2}},
        {"two rows where one fits", 2, 39.0, true, {2}},
        {"four rows with room for three: the last would be alone", 4, 50.0, true, {4}},
        {"five rows with room for three: three and two", 5, 50.0, false, {3, 2}},
        {"the last row alone on a later page: the one before goes with it", 103, 50.0, false,
         {3, 98, 2}},
        {"at the top of a page it starts, however long", 200, 1000.0, false, {98, 99, 3}},
        {"no rows: where title and head fit", 0, 20.0, false, {0}},
        {"no rows: where they do not", 0, 15.0, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TablePages plan = PlanTablePages(c.rows, heights, c.room, 1000.0);
        EXPECT_EQ(plan.nextPage, c.nextPage);
        EXPECT_EQ(plan.rows, c.perPage);
    }
}

} // namespace
} // namespace z9k::report
