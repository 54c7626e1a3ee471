/*
 * Reports the longest period whose best this move passes.
 */
#include "PraisedBest.h"

PraisedBest BestPassed(int score, int points, const PeriodBests& bests) {
    // From 140 with a best of 150, 10 points only tie and 11 pass.
    const auto passes = [score, points](int best) { return best > 0 && score <= best && score + points > best; };
    if (passes(bests.allTime)) return PraisedBest::AllTime;
    if (passes(bests.monthly)) return PraisedBest::Monthly;
    if (passes(bests.weekly)) return PraisedBest::Weekly;
    if (passes(bests.daily)) return PraisedBest::Daily;
    return PraisedBest::None;
}
