/*
 * Tests of the seeded random generator, whose state is shared by all callers, so tests that look
 * at the drawn values set a seed first and repeat exactly from run to run. They check
 * repeatability, the bounds of integer and float ranges, and how evenly the draws spread.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Random.h"

namespace {
std::vector<double> Stream(std::uint64_t seed) {
    // Seeding here makes the result independent of earlier draws. Integer and float draws
    // alternate, so both kinds must follow from the seed.
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(static_cast<double>(Random::Range(-1.0f, 1.0f)));
    }
    return out;
}
}  // namespace

TEST(Random, SameSeedGivesTheSameStream) {
    EXPECT_EQ(Stream(42), Stream(42));
    EXPECT_EQ(Stream(0), Stream(0));
    EXPECT_NE(Stream(42), Stream(43));
}

TEST(Random, IntegersStayInTheHalfOpenRange) {
    struct Case {
        int a, b;
    };
    // INT_MIN to INT_MAX is 2^32 - 1 wide, which does not fit an int.
    const Case cases[] = {{0, 1}, {0, 3}, {-5, 5}, {7, 19}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    Random::Seed(1);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
        }
    }
}

TEST(Random, EmptyIntegerRangeGivesItsStart) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, EveryIntegerOfASmallRangeComesOut) {
    Random::Seed(7);
    int seen[6] = {};
    for (int i = 0; i < 6000; ++i) ++seen[Random::Range(0, 6)];
    // 6000 draws over six values average 1000 each, with a standard deviation near 29, so 150
    // allows for chance but not for a missing value.
    for (int count : seen) EXPECT_NEAR(count, 1000, 150);
}

// A span of 3 x 2^30 is where a plain modulo of 32 random bits doubles the odds of its first third.
TEST(Random, WideIntegerRangeHasNoModuloBias) {
    Random::Seed(11);
    const std::int64_t span = 3ll << 30;
    const int a = INT_MIN;
    const int b = static_cast<int>(a + span);
    int thirds[3] = {};
    const int draws = 30000;
    // Widened before subtracting, since the offset reaches 3 x 2^30 - 1, beyond an int. Divided by
    // 2^30 it gives index 0, 1 or 2.
    for (int i = 0; i < draws; ++i) ++thirds[(std::int64_t(Random::Range(a, b)) - a) / (span / 3)];
    for (int count : thirds) EXPECT_NEAR(count, draws / 3, 600);
}

TEST(Random, FloatsStayInTheClosedRange) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0, 1}, {-2, 3}, {10, 10.5f}, {-1e6f, 1e6f}, {4, 4}};
    Random::Seed(3);
    for (const Case& c : cases) {
        float low = c.b, high = c.a;
        for (int i = 0; i < 5000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LE(v, c.b) << c.a << ".." << c.b;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The draws spread over the whole range, not a part of it.
        EXPECT_LE(low - c.a, (c.b - c.a) * 0.01f);
        EXPECT_LE(c.b - high, (c.b - c.a) * 0.01f);
    }
}
