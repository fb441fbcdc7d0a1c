// Z9K System Check - the cable schedule as a spreadsheet (.xlsx, written by Debian's
// libxlsxwriter): a sheet of the runs and a sheet of the bill of materials, each figure a
// number with its unit in the column's head, so a spreadsheet program sums and sorts them.
#pragma once

#include "plan/CableSchedule.h"

#include <filesystem>
#include <stdexcept>

namespace z9k {

// A spreadsheet that could not be written; the message names the file and the reason.
class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the schedule to `path`: the sheet "Runs" with the heading (the conditions and
// the verdict) in its first row and the runs' table from its third row, and the sheet
// "Bill of materials" with its table and the total. Figures absent from the schedule
// leave their cells empty; "any length" and "none" stay words. The workbook is made
// beside the target and replaces it only once it is complete; an existing file keeps its
// content on any failure. Throws SpreadsheetError.
void WriteScheduleSpreadsheet(const CableSchedule& schedule, const std::filesystem::path& path);

} // namespace z9k
