#include "ScoreManager.h"

#include <algorithm>
#include <cstdio>

#include "Board.h"
#include "Log.h"
#include "StoredData.h"

namespace {

std::string DateText(const LocalDateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string MonthText(int year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", year, month);
    return text;
}

void ReadInto(int& field, const Json* value) {
    if (value) field = JsonRead::Int(value);
}

// A best the game cannot have reached counts as no best at all.
void ReadBestInto(int& best, const Json* value) {
    if (!value) return;
    const int score = JsonRead::Int(value);
    best = score > kMaxScore ? 0 : score;
}

// One dated period (daily, weekly, monthly): takes the score when it beats the period's best, and
// says whether it did.
bool RecordPeriod(Json& record, const char* key, const std::string& date, int score, int& best, bool& beaten) {
    if (best >= score) return false;
    beaten = best != 0;
    Json& period = record[key];
    if (!period.is_object()) period = Json::object();  // absent, null or damaged: start it afresh
    period["score"] = std::to_string(score);
    period["date"] = date;
    best = score;
    return true;
}

// One reported standing value: into its field and, as a decimal string, into the record's period
// member. A period member that holds a plain all-time best cannot take it, so there the value
// lives in memory only.
void TakeStandingValue(std::optional<int> value, int& field, Json& record, const char* period, const char* name) {
    if (!value) return;
    field = *value;
    Json& member = record[period];
    if (member.is_null()) member = Json::object();
    if (member.is_object()) member[name] = std::to_string(field);
}

}  // namespace

int ScoreManager::WeekOfYear(const LocalDateTime& date) {
    const int dayOfYear = LocalClock::DayOfYear(date);
    const int newYearWeekday = LocalClock::DayOfWeek(date.year, 1, 1);
    int firstMonday = (1 - newYearWeekday + 14) % 7;
    // A week that starts in the old year still counts as week 1 when most of it lies in this one.
    if (firstMonday >= 4) firstMonday -= 7;
    const int sinceFirstMonday = dayOfYear - firstMonday;
    if (sinceFirstMonday >= 0) return sinceFirstMonday / 7 + 1;
    return WeekOfYear(LocalDateTime{date.year - 1, 12, 31});
}

void ScoreManager::SetPeriods(const LocalDateTime& now) {
    today = DateText(now);
    currentWeek = WeekOfYear(now);
    // Week 52 or 53 in the first days of January is the last week of the year before.
    currentWeekYear = now.month == 1 && currentWeek >= 52 ? now.year - 1 : now.year;
    currentMonth = now.month;
    currentYear = now.year;
}

void ScoreManager::FollowClock(const LocalDateTime& now) {
    // A book whose bests were never loaded has no periods of its own yet to turn.
    if (today.empty()) {
        SetPeriods(now);
        return;
    }
    const std::string day = today;
    const int week = currentWeek, weekYear = currentWeekYear, month = currentMonth, year = currentYear;
    SetPeriods(now);
    bool turned = false;
    if (today != day) {
        bestDailyScore = 0;
        turned = true;
    }
    if (currentWeek != week || currentWeekYear != weekYear) {
        bestWeeklyScore = 0;
        turned = true;
    }
    if (currentMonth != month || currentYear != year) {
        bestMonthlyScore = monthlyRank = monthlyTop = 0;
        turned = true;
    }
    if (turned) Changed();
}

void ScoreManager::LoadScores() {
    SetPeriods(LocalClock::Now());
    const std::optional<Json> record = ReadRecord();
    if (!record) {
        Changed();
        return;
    }

    const Json* allTime = JsonRead::Member(*record, "alltime");
    const Json* daily = JsonRead::Member(*record, "daily");
    const Json* weekly = JsonRead::Member(*record, "weekly");
    const Json* monthly = JsonRead::Member(*record, "monthly");

    // A week or month member with no year known is taken for this year's, until a game rewrites it.
    const Json years = JsonRead::Parse(StoredData::PeriodYears().value_or(""));
    const auto ofYear = [&years](const char* period, int year) {
        const Json* stored = JsonRead::Member(years, period);
        return !stored || JsonRead::Int(stored) == year;
    };
    const bool thisWeek = ofYear("weekly", currentWeekYear);
    const bool thisMonth = ofYear("monthly", currentYear);

    ReadBestInto(bestAllTimeScore, allTime);
    if (const Json* date = JsonRead::Member(daily, "date"); date && JsonRead::Text(date) == today)
        ReadBestInto(bestDailyScore, JsonRead::Member(daily, "score"));
    if (const Json* date = JsonRead::Member(weekly, "date"); date && JsonRead::Int(date) == currentWeek && thisWeek)
        ReadBestInto(bestWeeklyScore, JsonRead::Member(weekly, "score"));
    const Json* monthDate = JsonRead::Member(monthly, "date");
    const bool monthlyIsCurrent = monthDate && JsonRead::Int(monthDate) == currentMonth && thisMonth;
    if (monthlyIsCurrent) ReadBestInto(bestMonthlyScore, JsonRead::Member(monthly, "score"));

    ReadInto(allTimeRank, JsonRead::Member(allTime, "rank"));
    ReadInto(allTimeTop, JsonRead::Member(allTime, "top"));
    // A monthly rank belongs to its month; one stored before any monthly best has no month known
    // and is taken for this month's.
    if (!monthDate || monthlyIsCurrent) {
        ReadInto(monthlyRank, JsonRead::Member(monthly, "rank"));
        ReadInto(monthlyTop, JsonRead::Member(monthly, "top"));
    }
    // The last standing kept on its own outlives an "alltime" that became a plain best.
    const Json standing = JsonRead::Parse(StoredData::Standing().value_or(""));
    if (standing.is_object()) {
        ReadInto(allTimeRank, JsonRead::Member(standing, "alltimeRank"));
        ReadInto(allTimeTop, JsonRead::Member(standing, "alltimeTop"));
        const Json* month = JsonRead::Member(standing, "month");
        if (month && JsonRead::Text(month) == MonthText(currentYear, currentMonth)) {
            ReadInto(monthlyRank, JsonRead::Member(standing, "monthlyRank"));
            ReadInto(monthlyTop, JsonRead::Member(standing, "monthlyTop"));
        }
    }
    Changed();
}

void ScoreManager::SaveNewScore(int score) {
    isBestDailyScore = isBestWeeklyScore = isBestMonthlyScore = isBestAlltimeScore = false;
    Json years = JsonRead::Parse(StoredData::PeriodYears().value_or(""));
    if (!years.is_object()) years = Json::object();

    Json record;
    if (std::optional<Json> stored = ReadRecord()) {
        record = std::move(*stored);
        RecordPeriod(record, "daily", today, score, bestDailyScore, isBestDailyScore);
        if (RecordPeriod(record, "weekly", std::to_string(currentWeek), score, bestWeeklyScore, isBestWeeklyScore))
            years["weekly"] = currentWeekYear;
        if (RecordPeriod(record, "monthly", std::to_string(currentMonth), score, bestMonthlyScore, isBestMonthlyScore))
            years["monthly"] = currentYear;
        if (bestAllTimeScore < score) {
            isBestAlltimeScore = bestAllTimeScore != 0;
            record["alltime"] = std::to_string(score);
            bestAllTimeScore = score;
        }
    } else {
        const std::string scoreText = std::to_string(score);
        record = Json::object();
        record["alltime"] = scoreText;
        record["daily"] = {{"score", scoreText}, {"date", today}};
        record["weekly"] = {{"score", scoreText}, {"date", std::to_string(currentWeek)}};
        record["monthly"] = {{"score", scoreText}, {"date", std::to_string(currentMonth)}};
        bestAllTimeScore = bestDailyScore = bestWeeklyScore = bestMonthlyScore = score;
        years["weekly"] = currentWeekYear;
        years["monthly"] = currentYear;
    }
    StoredData::KeepPeriodYears(years.dump());
    WriteRecord(record);
    Changed();
}

void ScoreManager::AdoptOldBest(int oldBest) {
    std::optional<Json> record = ReadRecord();
    if (!record) {
        bestAllTimeScore = oldBest;
        WriteRecord(Json{{"alltime", oldBest}});
        Changed();
        return;
    }
    // Newer period bests and standings stay; an "alltime" that holds only ranks has no best.
    int recorded = 0;
    ReadBestInto(recorded, JsonRead::Member(*record, "alltime"));
    bestAllTimeScore = std::max(recorded, oldBest);
    if (oldBest > recorded) {
        (*record)["alltime"] = oldBest;
        WriteRecord(*record);
    }
    Changed();
}

void ScoreManager::TakeStanding(const ReportedStanding& standing) {
    // A monthly rank is this month's.
    FollowClock(LocalClock::Now());
    Json record = ReadRecord().value_or(Json::object());
    TakeStandingValue(standing.allTimeRank, allTimeRank, record, "alltime", "rank");
    TakeStandingValue(standing.allTimeTop, allTimeTop, record, "alltime", "top");
    TakeStandingValue(standing.monthlyRank, monthlyRank, record, "monthly", "rank");
    TakeStandingValue(standing.monthlyTop, monthlyTop, record, "monthly", "top");
    StoreStanding();
    WriteRecord(record);
    Changed();
}

void ScoreManager::StoreStanding() const {
    Json standing = Json::object();
    standing["alltimeRank"] = allTimeRank;
    standing["alltimeTop"] = allTimeTop;
    standing["monthlyRank"] = monthlyRank;
    standing["monthlyTop"] = monthlyTop;
    standing["month"] = MonthText(currentYear, currentMonth);
    StoredData::KeepStanding(standing.dump());
}

void ScoreManager::Watch(Ref<Component> watcher, std::function<void()> onChange) {
    watchers_.push_back({std::move(watcher), std::move(onChange)});
}

void ScoreManager::Changed() {
    // A watcher gone with its scene leaves.
    std::erase_if(watchers_, [](const Watcher& w) { return !w.component; });
    for (const Watcher& w : watchers_) w.onChange();
}

std::optional<Json> ScoreManager::ReadRecord() {
    const std::optional<std::string> text = StoredData::ScoresRecord();
    if (!text) return std::nullopt;
    Json record = JsonRead::Parse(*text);
    if (record.is_discarded() || !record.is_object()) {
        Log::Info("scores: the stored \"scores\" record is not a JSON object; it is treated as absent");
        return std::nullopt;
    }
    return record;
}

void ScoreManager::WriteRecord(const Json& record) {
    StoredData::StoreScoresRecord(record.dump(-1, ' ', false, Json::error_handler_t::replace));
}
