/*
 * Runs ParseScoreQuery over a table of raw query strings and compares the player id, score and
 * all-time flag it reads, or checks that it returns nothing.
 */
#include <gtest/gtest.h>

#include "ScoreQuery.h"

namespace {
struct QueryCase {
    const char* query;
    bool valid;
    const char* playerId;
    std::int64_t score;  // -1: none
    bool allTime;
};

// `p` must appear once but may be empty, keys come in any order, and unknown keys are ignored. Ten
// digits are too many even when they spell 1, and %31 is not decoded into a digit.
const QueryCase kCases[] = {
    {"p=", true, "", -1, false},
    {"p=&s=0&at", true, "", 0, true},
    {"p=abc123&at", true, "abc123", -1, true},
    {"p=abc123&s=100000000", true, "abc123", 100'000'000, false},
    {"p=abc123&s=42&at&v=2", true, "abc123", 42, true},  // a later game's extra key
    {"at&p=x", true, "x", -1, true},
    {"p=x&at=", true, "x", -1, true},
    {"", false, "", -1, false},
    {"s=5&at", false, "", -1, false},
    {"p=a&p=b", false, "", -1, false},
    {"p=a&s=1&s=2", false, "", -1, false},
    {"p=a&at&at", false, "", -1, false},
    {"p=a&s=", false, "", -1, false},
    {"p=a&s", false, "", -1, false},
    {"p=a&s=-1", false, "", -1, false},
    {"p=a&s=+5", false, "", -1, false},
    {"p=a&s=100000001", false, "", -1, false},
    {"p=a&s=0000000001", false, "", -1, false},
    {"p=a&s=99999999999999999999", false, "", -1, false},
    {"p=a&s=1e3", false, "", -1, false},
    {"p=a&s=%31", false, "", -1, false},
};

TEST(ScoreQuery, ReadsTheGamesQueriesAndRefusesMalformedOnes) {
    for (const QueryCase& c : kCases) {
        SCOPED_TRACE(c.query);
        std::optional<ScoreQuery> parsed = ParseScoreQuery(c.query);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // The other fields of a refused row are fillers and are not compared.
        if (!parsed) continue;
        EXPECT_EQ(parsed->playerId, c.playerId);
        EXPECT_EQ(parsed->score.value_or(-1), c.score);
        EXPECT_EQ(parsed->allTime, c.allTime);
    }
}
}  // namespace
