/*
 * Gives the local date and time, either from the system or from a fixed start that advances with
 * Time::time(), and does the calendar arithmetic for it. The start is kept in the current
 * EngineContext. Dates are converted to a count of days since 1970 and back, so that AddSeconds,
 * DayOfYear and DayOfWeek need no month or leap year cases of their own.
 */
#include "LocalClock.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>

#include "EngineContext.h"
#include "Time.h"
#include "LocalClockEngine.h"

namespace {
struct ClockStart {
    std::optional<LocalDateTime> start;  // none: the wall clock
};

std::optional<LocalDateTime>& start() { return EngineContext::Current().Get<ClockStart>().start; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; sets only the date fields. Day 0 gives era 4, yoe 369, doy 306 and
// mp 10, hence day 1, month 1 and, with the year moved on for January, 1970.
void CivilFromDays(std::int64_t z, LocalDateTime& out) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    out.day = int(doy - (153 * mp + 2) / 5 + 1);
    out.month = int(mp < 10 ? mp + 3 : mp - 9);
    out.year = int(yoe + era * 400 + (out.month <= 2));
}

// The number written by `count` digits at text[at...], already known to be digits.
int Digits(const char* text, int at, int count) {
    int value = 0;
    for (int i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

LocalDateTime WallClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    LocalDateTime out;
    if (!localtime_r(&now, &local)) return out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    // A leap second reads as the last ordinary second of its minute.
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return out;
}
}  // namespace

namespace LocalClock {
LocalDateTime Now() { return start() ? AddSeconds(*start(), Time::time()) : WallClock(); }

void SetStart(const LocalDateTime& s) { start() = s; }

void UseWallClock() { start().reset(); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DayOfYear(const LocalDateTime& date) {
    // Counts from 0: 1 January gives 0, and 31 December of a leap year gives 365.
    return int(DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(date.year, 1, 1));
}

int DayOfWeek(int year, int month, int day) {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t days = DaysFromCivil(year, month, day);
    // Sunday is 0. The added 7 keeps days before 1970 from going negative: day -1 gives (-1 + 7 +
    // 4) % 7 = 3, a Wednesday.
    return int(((days % 7) + 7 + 4) % 7);
}

bool Parse(const char* text, LocalDateTime& out) {
    if (!text) return false;
    // Checked one character at a time, so nothing is read past a shorter text's terminator.
    static constexpr char kPattern[] = "dddd-dd-ddTdd:dd:dd";
    for (int i = 0; kPattern[i]; ++i) {
        const bool ok = kPattern[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kPattern[i];
        if (!ok) return false;
    }
    // The pattern has 19 characters and sizeof counts its terminator, so this looks at text[19]:
    // anything after the seconds is refused.
    if (text[sizeof kPattern - 1] != '\0') return false;

    const LocalDateTime d{Digits(text, 0, 4), Digits(text, 5, 2),  Digits(text, 8, 2),
                          Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return false;
    // Only upper limits are needed, as values read from digits cannot be negative. `out` is
    // written after the last check, so a refused text leaves it unchanged.
    if (d.hour > 23 || d.minute > 59 || d.second > 59) return false;
    out = d;
    return true;
}

LocalDateTime AddSeconds(const LocalDateTime& from, double seconds) {
    // Beyond a few thousand years the result means nothing; the bound keeps the arithmetic exact.
    constexpr double kLimit = 1e11;
    if (!std::isfinite(seconds)) return from;
    if (seconds > kLimit) seconds = kLimit;
    if (seconds < -kLimit) seconds = -kLimit;

    const std::int64_t startSeconds = DaysFromCivil(from.year, from.month, from.day) * 86400 +
                                      std::int64_t(from.hour) * 3600 + from.minute * 60 + from.second;
    // Rounds down, not towards zero: -0.5 becomes -1, where the cast alone would give 0.
    const std::int64_t total = startSeconds + std::int64_t(std::floor(seconds));
    std::int64_t days = total / 86400;
    std::int64_t secondOfDay = total % 86400;
    // Division truncates towards zero, so times before 1970 need a step back. A total of -1 gives
    // day 0 and second -1, corrected to day -1 and second 86399: 1969-12-31 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    LocalDateTime out;
    CivilFromDays(days, out);
    out.hour = int(secondOfDay / 3600);
    out.minute = int(secondOfDay / 60 % 60);
    out.second = int(secondOfDay % 60);
    return out;
}
}  // namespace LocalClock
