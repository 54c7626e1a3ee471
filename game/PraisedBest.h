#pragma once
// Which period best a move carries the score past, for the praise banner. Kept apart from the
// controller so the choice can be checked without a scene.

enum class PraisedBest { None, AllTime, Monthly, Weekly, Daily };

struct PeriodBests {
    int allTime = 0;
    int monthly = 0;
    int weekly = 0;
    int daily = 0;
};

// The first of all time, month, week and day whose best (when there is one: above 0) `score` had
// not passed yet and `score + points` does; a move earns one banner at most.
PraisedBest BestPassed(int score, int points, const PeriodBests& bests);
