/*
 * Runs one table of curves and sample times through Evaluate and compares each result with a
 * hand-worked value. The rows cover empty and single-key curves, times outside the keys, tangents,
 * unsorted keys and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Curve.h"

namespace {
struct CurveCase {
    const char* what;
    Curve curve;
    float t;
    float expected;
};

// Expected values worked out by hand from the Hermite basis.
const Curve kEaseInOut({{0, 0, 0, 0}, {1, 1, 0, 0}});
// Keys read as time, value, in tangent, out tangent. At t = 0.5 the end value weighs 0.5 and the
// first out tangent 0.125, so 0.5 + 0.125 * 2 = 0.75.
const Curve kSteepStart({{0, 0, 0, 2}, {1, 1, 0, 0}});
// t = 2 is halfway, where the in tangent weighs -0.125; times length 2 and slope 1 that gives
// -0.25. Without the length it would be -0.125.
const Curve kLongSegment({{1, 0, 0, 0}, {3, 0, 1, 0}});  // in-tangent 1 at t = 3, segment 2 long
const Curve kHill({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}});
const Curve kHillUnsorted({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
const Curve kSlopedEnds({{0, 2, 5, 5}, {1, 3, 5, 5}});

const CurveCase kCases[] = {
    {"empty curve", Curve(), 0.5f, 0},
    {"single key before", Curve({{0.5f, 7, 3, 3}}), 0, 7},
    {"single key after", Curve({{0.5f, 7, 3, 3}}), 1, 7},
    {"linear start", Curve::Linear(), 0, 0},
    {"linear quarter", Curve::Linear(), 0.25f, 0.25f},
    {"linear middle", Curve::Linear(), 0.5f, 0.5f},
    {"linear end", Curve::Linear(), 1, 1},
    {"linear clamped below", Curve::Linear(), -1, 0},
    {"linear clamped above", Curve::Linear(), 2, 1},
    {"flat tangents middle", kEaseInOut, 0.5f, 0.5f},
    {"flat tangents quarter", kEaseInOut, 0.25f, 0.15625f},
    {"out tangent of the first key", kSteepStart, 0.5f, 0.75f},
    {"in tangent scaled by segment length", kLongSegment, 2, -0.25f},
    {"on an inner key", kHill, 1, 10},
    {"second segment", kHill, 1.5f, 5},
    {"first segment", kHill, 0.5f, 5},
    {"keys sorted on construction", kHillUnsorted, 1.5f, 5},
    {"clamped to the first value, not its tangent", kSlopedEnds, -1, 2},
    {"clamped to the last value, not its tangent", kSlopedEnds, 5, 3},
    {"NaN reads as the start", Curve::Linear(), std::numeric_limits<float>::quiet_NaN(), 0},
};
}  // namespace

TEST(Curve, EvaluatesHermiteSegmentsAndClamps) {
    // The streamed name tells which row failed, since all rows share this one check.
    for (const CurveCase& c : kCases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}
