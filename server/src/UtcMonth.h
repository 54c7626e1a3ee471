#pragma once
// The month a score counts for (UTC, the same for every player wherever they are) and how long
// its board is kept after the month has ended.

#include <chrono>
#include <cstdint>
#include <string>

struct UtcMonth {
    std::string key;         // "2026-12"
    std::int64_t expireAt;   // Unix seconds: some weeks after the month's last day
};

// Late answers and the month's final standings stay visible this long after the month ends.
constexpr std::chrono::days kMonthBoardKeptAfterEnd{8 * 7};

UtcMonth MonthOf(std::chrono::system_clock::time_point when);
