#pragma once
// Local date and time on the Gregorian calendar. On a device it is the wall clock; in a headless
// run it starts at --now and advances with game time, so date-dependent behaviour is replayable.

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

namespace LocalClock {
LocalDateTime Now();

// Calendar helpers shared by everything that reasons about dates.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Zero-based day of the year: 1 January is 0.
int DayOfYear(const LocalDateTime& date);
// Day of the week, Sunday = 0 .. Saturday = 6.
int DayOfWeek(int year, int month, int day);
// Parses "YYYY-MM-DDTHH:MM:SS"; returns false on anything else.
bool Parse(const char* text, LocalDateTime& out);
LocalDateTime AddSeconds(const LocalDateTime& start, double seconds);
}  // namespace LocalClock
