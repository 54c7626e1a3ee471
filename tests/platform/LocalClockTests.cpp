/*
 * Checks calendar arithmetic, timestamp parsing and the two sources of the current time, game time
 * and the system's local time. Expected and starting times are mostly written as text and go
 * through Parse by way of At, so a parsing failure also shows up in the arithmetic and clock
 * tests. Results are compared field by field through Fields. SetStart and UseWallClock are static
 * calls that switch what Now reports, so their order within the last test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <tuple>

#include "EngineContext.h"
#include "LocalClock.h"
#include "Time.h"
#include "LocalClockEngine.h"
#include "TimeEngine.h"

namespace {
// Packs the six fields, largest unit first, so that one EXPECT_EQ compares a whole date and time.
auto Fields(const LocalDateTime& d) { return std::tuple(d.year, d.month, d.day, d.hour, d.minute, d.second); }

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value; a text
// that fails to parse is reported and the test carries on.
LocalDateTime At(const char* text) {
    LocalDateTime d;
    EXPECT_TRUE(LocalClock::Parse(text, d)) << text;
    return d;
}
}  // namespace

TEST(LocalClock, LeapYearsAndMonthLengths) {
    // A century year is a leap year only when 400 divides it: 2000 is, 1900 and 2100 are not.
    EXPECT_TRUE(LocalClock::IsLeapYear(2024));
    EXPECT_TRUE(LocalClock::IsLeapYear(2000));
    EXPECT_FALSE(LocalClock::IsLeapYear(1900));
    EXPECT_FALSE(LocalClock::IsLeapYear(2023));
    EXPECT_FALSE(LocalClock::IsLeapYear(2100));

    EXPECT_EQ(LocalClock::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(LocalClock::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(LocalClock::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(LocalClock::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(LocalClock::DaysInMonth(2023, 12), 31);
    // Months outside 1 to 12 have length 0.
    EXPECT_EQ(LocalClock::DaysInMonth(2023, 0), 0);
    EXPECT_EQ(LocalClock::DaysInMonth(2023, 13), 0);
}

TEST(LocalClock, DayOfYearAndWeek) {
    struct Case {
        int year, month, day;
        int dayOfYear;
        int dayOfWeek;  // Sunday = 0
    };
    // Days of the year count from 0: 1 March 2024 is 31 + 29 = 60, and 31 December is 364, or 365
    // in a leap year. The 1969 date covers days before the 1970 epoch.
    const Case cases[] = {
        {1970, 1, 1, 0, 4},      {1969, 12, 31, 364, 3}, {2000, 1, 1, 0, 6},   {2000, 2, 29, 59, 2},
        {2023, 12, 31, 364, 0},  {2024, 3, 1, 60, 5},    {2024, 12, 30, 364, 1}, {2024, 12, 31, 365, 2},
        {2025, 1, 1, 0, 3},      {2026, 12, 18, 351, 5}, {2027, 1, 1, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalClock::DayOfYear({c.year, c.month, c.day}), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(LocalClock::DayOfWeek(c.year, c.month, c.day), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(LocalClock, ParsesOnlyTheExactForm) {
    LocalDateTime d;
    ASSERT_TRUE(LocalClock::Parse("2024-02-29T23:58:07", d));
    EXPECT_EQ(Fields(d), std::tuple(2024, 2, 29, 23, 58, 7));

    const char* rejected[] = {
        "",
        "2023-02-29T00:00:00",   // not a leap year
        "2024-04-31T00:00:00",   // April has 30 days
        "2024-13-01T00:00:00",
        "2024-00-10T00:00:00",
        "2024-01-00T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T00:60:00",
        "2024-01-01T00:00:60",
        "2024-1-01T00:00:00",
        "2024-01-01 00:00:00",
        "2024-01-01t00:00:00",
        "2024-01-01T00:00",
        "2024-01-01T00:00:00Z",
        "2024-01-01T00:00:00 ",
        " 2024-01-01T00:00:00",
        "+024-01-01T00:00:00",
        "2024/01/01T00:00:00",
    };
    for (const char* text : rejected) {
        // Recognisable values, to show that a failed parse leaves the caller's fields unchanged.
        LocalDateTime untouched{1999, 9, 9, 9, 9, 9};
        EXPECT_FALSE(LocalClock::Parse(text, untouched)) << '"' << text << '"';
        EXPECT_EQ(Fields(untouched), std::tuple(1999, 9, 9, 9, 9, 9)) << text;
    }
    EXPECT_FALSE(LocalClock::Parse(nullptr, d));
}

TEST(LocalClock, AddSecondsCarriesThroughTheCalendar) {
    struct Case {
        const char* start;
        double seconds;
        const char* expected;
    };
    // Fractions round down to the whole second, also when negative: 30 + 1.999 gives 31, while 30
    // - 0.5 = 29.5 gives 29, where dropping the fraction of -0.5 would leave 30.
    const Case cases[] = {
        {"2024-12-31T23:59:59", 1, "2025-01-01T00:00:00"},
        {"2024-02-28T12:00:00", 86400, "2024-02-29T12:00:00"},
        {"2023-02-28T12:00:00", 86400, "2023-03-01T12:00:00"},
        {"2025-01-01T00:00:00", -1, "2024-12-31T23:59:59"},
        {"2024-03-01T00:00:00", -86400, "2024-02-29T00:00:00"},
        {"2024-01-31T10:20:30", 1.999, "2024-01-31T10:20:31"},
        {"2024-01-31T10:20:30", -0.5, "2024-01-31T10:20:29"},
        {"2024-01-01T00:00:00", 366.0 * 86400, "2025-01-01T00:00:00"},
        {"2024-06-15T08:00:00", 3 * 3600 + 61, "2024-06-15T11:01:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(LocalClock::AddSeconds(At(c.start), c.seconds)), Fields(At(c.expected)))
            << c.start << " + " << c.seconds;

    const LocalDateTime start = At("2024-06-15T08:00:00");
    // NaN seconds leave the start time as it was.
    EXPECT_EQ(Fields(LocalClock::AddSeconds(start, std::nan(""))), Fields(start));
}

TEST(LocalClock, StartedClockFollowsGameTime) {
    EngineContext engine;
    LocalClock::SetStart(At("2024-12-31T23:59:58"));
    EXPECT_EQ(Fields(LocalClock::Now()), Fields(At("2024-12-31T23:59:58")));
    // Five half-second frames make 2.5 s, taking 23:59:58 past midnight to half a second into the
    // new year, which reads as 00:00:00.
    for (int i = 0; i < 5; ++i) Time::BeginFrame(0.5f);
    EXPECT_EQ(Fields(LocalClock::Now()), Fields(At("2025-01-01T00:00:00")));

    LocalClock::UseWallClock();
    auto wall = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return std::tuple(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
    };
    // The second may change between readings, so Now is bracketed by two of them and has to equal
    // one.
    const auto before = wall();
    const auto now = Fields(LocalClock::Now());
    const auto after = wall();
    EXPECT_TRUE(now == before || now == after);
}
