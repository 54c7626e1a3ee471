#pragma once
// The player's best scores of the day, week, month and all time, the ranks last reported by the
// score server, and which period records the last finished game broke. Process-wide; the bests
// and standings live in the "scores" record of the preferences store, which only this class writes.

#include <optional>
#include <string>

#include "Json.h"
#include "LocalClock.h"

class GameManager;

// The ranks and top percentages one answer of the score server reports; an absent value leaves
// the one known before.
struct ReportedStanding {
    std::optional<int> allTimeRank;
    std::optional<int> allTimeTop;
    std::optional<int> monthlyRank;
    std::optional<int> monthlyTop;
};

class ScoreManager {
public:
    static inline int bestAllTimeScore = 0;
    static inline int bestDailyScore = 0;
    static inline int bestWeeklyScore = 0;
    static inline int bestMonthlyScore = 0;
    static inline int currentMonth = 0;
    static inline int currentWeek = 0;
    static inline std::string today;
    static inline int allTimeRank = 0;
    static inline int allTimeTop = 0;
    static inline int monthlyRank = 0;
    static inline int monthlyTop = 0;
    static inline bool isBestDailyScore = false;
    static inline bool isBestWeeklyScore = false;
    static inline bool isBestMonthlyScore = false;
    static inline bool isBestAlltimeScore = false;

    // Monday weeks; week 1 is the first week with four days in the year; 1..53.
    static int WeekOfYear(const LocalDateTime& date);
    // Fixes today, the week and the month, and loads the stored bests and ranks.
    static void LoadScores();
    // Takes the all-time best that older versions kept under its own key into the record: the
    // record's own when there is none, otherwise its all-time best when the old one is higher.
    static void AdoptOldBest(int oldBest);
    // Records a finished game's score; may start a score submission. gm may be null.
    static void SaveNewScore(int score, GameManager* gm);
    // Takes the standing a score server answer reports into the fields and the record. The record
    // is written even when nothing changed, so that an answer always leaves one behind.
    static void TakeStanding(const ReportedStanding& standing);

    // Back to the values of a fresh process (for tests).
    static void Reset();

private:
    // The stored "scores" record; nullopt when there is none or it is not a JSON object (logged).
    // Read afresh by every write, so that a write never drops members it does not know.
    static std::optional<Json> ReadRecord();
    // Stores the record as compact JSON and flushes the store at once.
    static void WriteRecord(const Json& record);
};
