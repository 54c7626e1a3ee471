#include "PraisedBest.h"

#include <cstdint>

PraisedBest BestPassed(int score, int points, const PeriodBests& bests) {
    // In 64 bits: a score near the int limit must not wrap round past a best.
    const std::int64_t after = std::int64_t(score) + points;
    const auto passes = [score, after](int best) { return best > 0 && score <= best && after > best; };
    if (passes(bests.allTime)) return PraisedBest::AllTime;
    if (passes(bests.monthly)) return PraisedBest::Monthly;
    if (passes(bests.weekly)) return PraisedBest::Weekly;
    if (passes(bests.daily)) return PraisedBest::Daily;
    return PraisedBest::None;
}
