/*
 * Builds the default project file name from a date, either given or the local date today.
 */
#include "files/ProjectFile.h"
#include "files/ProjectFileFields.h"

#include <cstdio>
#include <ctime>

namespace z9k {

std::string DefaultFileName(std::chrono::year_month_day date) {
    char buf[64];
    // The year is printed unpadded; month and day get two digits.
    std::snprintf(buf, sizeof buf, "Z9K_Rovezarudud_%d_%02u_%02u", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()));
    return buf;
}

std::string DefaultFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // Each call fills the caller's tm, not a shared static one. tm_year counts from 1900 and
    // tm_mon from 0, hence the added 1900 and 1.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return DefaultFileName(std::chrono::year_month_day{
        std::chrono::year{local.tm_year + 1900}, std::chrono::month{unsigned(local.tm_mon + 1)},
        std::chrono::day{unsigned(local.tm_mday)}});
}

} // namespace z9k
