/*
 * Turns a moment into its UTC month's key and its board's expiry: any time in December 2026 gives
 * "2026-12" and the start of 2027-02-26.
 */
#include "UtcMonth.h"

#include <cstdio>

UtcMonth MonthOf(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const year_month_day day{floor<days>(when)};
    const year_month month = day.year() / day.month();
    const sys_days nextMonth{(month + months{1}) / 1};
    char key[16];
    std::snprintf(key, sizeof key, "%04d-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()));
    return {key, duration_cast<seconds>((nextMonth + kMonthBoardKeptAfterEnd).time_since_epoch()).count()};
}
