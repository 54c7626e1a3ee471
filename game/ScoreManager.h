#pragma once
// The player's best scores of the day, week, month and all time, the ranks last reported by the
// score server, and which period records the last finished game broke: the score book of the game
// session. The bests and standings live in the "scores" record, whose text only this class writes.
// A finished game is handed to it by the game over; the score server's answers bring standings.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Component.h"
#include "Json.h"
#include "LocalClock.h"
#include "Ref.h"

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
    int bestAllTimeScore = 0;
    int bestDailyScore = 0;
    int bestWeeklyScore = 0;
    int bestMonthlyScore = 0;
    int currentMonth = 0;
    int currentWeek = 0;
    std::string today;
    // The years the current week and month belong to (a week's year can be the one before).
    int currentWeekYear = 0;
    int currentYear = 0;
    int allTimeRank = 0;
    int allTimeTop = 0;
    int monthlyRank = 0;
    int monthlyTop = 0;
    bool isBestDailyScore = false;
    bool isBestWeeklyScore = false;
    bool isBestMonthlyScore = false;
    bool isBestAlltimeScore = false;

    // Monday weeks; week 1 is the first week with four days in the year; 1..53.
    static int WeekOfYear(const LocalDateTime& date);
    // The day, week and month are those of `now`: a period that has turned since the bests were
    // loaded or last followed has no best yet (nor, for the month, a rank). Called before anything
    // reads the bests.
    void FollowClock(const LocalDateTime& now);
    // Fixes today, the week and the month, and loads the stored bests and ranks. Once, as the
    // application starts.
    void LoadScores();
    // Takes the all-time best that older versions kept under its own key into the record: the
    // record's own when there is none, otherwise its all-time best when the old one is higher.
    void AdoptOldBest(int oldBest);
    // Whether a finished game with this score goes to the score server, and as an all-time best:
    // asked before SaveNewScore records it.
    bool BeatsMonthlyBest(int score) const { return bestMonthlyScore < score; }
    bool BeatsAllTimeBest(int score) const { return bestAllTimeScore < score; }
    // Records a finished game's score.
    void SaveNewScore(int score);
    // Takes the standing a score server answer reports into the fields and the record. The record
    // is written even when nothing changed, so that an answer always leaves one behind.
    void TakeStanding(const ReportedStanding& standing);

    // `onChange` runs after every change of the bests or the standing, on the main thread, for as
    // long as `watcher` lives; so a panel showing them follows them without the book knowing it.
    // A callback must not start another watch.
    void Watch(Ref<Component> watcher, std::function<void()> onChange);

private:
    struct Watcher {
        Ref<Component> component;
        std::function<void()> onChange;
    };

    void Changed();
    // Today, the week and the month, with their years, from `now`.
    void SetPeriods(const LocalDateTime& now);
    void StoreStanding() const;
    // The stored "scores" record; nullopt when there is none or it is not a JSON object (logged).
    // Read afresh by every write, so that a write never drops members it does not know.
    static std::optional<Json> ReadRecord();
    static void WriteRecord(const Json& record);

    std::vector<Watcher> watchers_;
};
