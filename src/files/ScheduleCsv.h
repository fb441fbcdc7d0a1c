// Z9K System Check - the cable schedule as comma-separated values, the file that "Export
// CSV…" writes.
#pragma once

#include "plan/CableSchedule.h"

#include <string>

namespace z9k {

// A table as comma-separated values: a cell holding a comma, a double quote or a line
// break is put in double quotes, each quote inside doubled; rows end with CR LF.
std::string CsvText(const TextTable& table);

// What "Export CSV…" writes: the heading as a one-cell row, the schedule, the
// loudspeakers and the bill of materials, each block after an empty row. Numbers use
// the decimal point, whatever the window shows.
std::string ScheduleCsv(const CableSchedule& schedule);

// The file "Export CSV…" writes: ScheduleCsv after a UTF-8 byte-order mark, by which a
// spreadsheet program on Windows knows the encoding ("mm²", not "mmÂ²").
std::string ScheduleCsvFile(const CableSchedule& schedule);

} // namespace z9k
