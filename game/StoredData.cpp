#include "StoredData.h"

#include "PrefsStore.h"

namespace {

// Every key the game keeps, named once.
constexpr std::string_view kSavedGame = "currentGame";
constexpr std::string_view kTutorial = "tutorial";
constexpr std::string_view kSound = "sound";
constexpr std::string_view kMusic = "music";
constexpr std::string_view kScores = "scores";
constexpr std::string_view kOldBest = "bestScore";
constexpr std::string_view kPlayerId = "pid";
constexpr std::string_view kHasRated = "hasrated";
constexpr std::string_view kRateCalls = "ratecalls";
// What the "scores" record cannot say: the year of its weekly and monthly bests, and the last
// standing the server gave with the month it was given in.
constexpr std::string_view kPeriodYears = "periodyears";
constexpr std::string_view kStanding = "standing";

// When a change reaches the disk. At once: what a kill right after it must not undo, because the
// player would see it undone (a choice made, a record earned, a game left or finished, the
// tutorial's end) or lose more than a minute of play (the autosave). A flush costs a write off the
// frame, and of several in one frame only the newest is written.
enum class Reach { NextFlush, AtOnce };

void Reached(Reach reach) {
    if (reach == Reach::AtOnce) PrefsStore::Flush();
}

void KeepText(std::string_view key, std::string_view text, Reach reach) {
    PrefsStore::SetString(key, text);
    Reached(reach);
}

void KeepNumber(std::string_view key, int value, Reach reach) {
    PrefsStore::SetInt(key, value);
    Reached(reach);
}

void Forget(std::string_view key, Reach reach) {
    PrefsStore::DeleteKey(key);
    Reached(reach);
}

std::optional<std::string> StoredText(std::string_view key) {
    if (!PrefsStore::HasKey(key)) return std::nullopt;
    return PrefsStore::GetString(key);
}

// A switch is off only when stored as 0; a missing one keeps its process-wide value.
bool StoredOff(std::string_view key) { return PrefsStore::HasKey(key) && PrefsStore::GetInt(key) == 0; }

}  // namespace

namespace StoredData {

std::optional<std::string> SavedGame() { return StoredText(kSavedGame); }

// A pause flushes the store itself and waits for the disk; the tutorial's positions are only
// there to be loaded back at once.
void KeepSavedGame(std::string_view text) { KeepText(kSavedGame, text, Reach::NextFlush); }

void AutosaveGame(std::string_view text) { KeepText(kSavedGame, text, Reach::AtOnce); }

// A lost game's deletion goes with the bests, flushed in the same frame right after it; a game
// that cannot be played on is replaced by the fresh one dealt at once.
void DeleteSavedGame() { Forget(kSavedGame, Reach::NextFlush); }

void DeleteSavedGameForNewGame() { Forget(kSavedGame, Reach::AtOnce); }

bool TutorialDone() { return PrefsStore::HasKey(kTutorial); }

// Killed right after its end, the next launch must not play the tutorial again.
void MarkTutorialDone() {
    Forget(kSavedGame, Reach::NextFlush);
    KeepNumber(kTutorial, 1, Reach::AtOnce);
}

// Written with the next flush: until then a missing key reads as off too.
void StoreMusicOffOnFirstRun() {
    if (!PrefsStore::HasKey(kMusic)) KeepNumber(kMusic, 0, Reach::NextFlush);
}

bool SoundSwitchedOff() { return StoredOff(kSound); }

bool MusicSwitchedOff() { return StoredOff(kMusic); }

void StoreSoundSwitch(bool on) { KeepNumber(kSound, on ? 1 : 0, Reach::AtOnce); }

void StoreMusicSwitch(bool on) { KeepNumber(kMusic, on ? 1 : 0, Reach::AtOnce); }

bool HasScoresRecord() { return PrefsStore::HasKey(kScores); }

std::optional<std::string> ScoresRecord() { return StoredText(kScores); }

// A crash right after a game must not lose its bests, nor an answer its standing.
void StoreScoresRecord(std::string_view text) { KeepText(kScores, text, Reach::AtOnce); }

std::optional<std::string> PeriodYears() { return StoredText(kPeriodYears); }

// The record written right after it flushes both.
void KeepPeriodYears(std::string_view text) { KeepText(kPeriodYears, text, Reach::NextFlush); }

std::optional<std::string> Standing() { return StoredText(kStanding); }

// The record written right after it flushes both.
void KeepStanding(std::string_view text) { KeepText(kStanding, text, Reach::NextFlush); }

// Its deletion goes to disk with the record when that takes the best in, else with the next flush.
std::optional<int> TakeOldBest() {
    if (!PrefsStore::HasKey(kOldBest)) return std::nullopt;
    const int best = PrefsStore::GetInt(kOldBest);
    Forget(kOldBest, Reach::NextFlush);
    return best;
}

std::optional<std::string> PlayerId() { return StoredText(kPlayerId); }

// The answer that brings it also writes its standing into the scores, flushed at once.
void StorePlayerId(std::string_view id) { KeepText(kPlayerId, id, Reach::NextFlush); }

bool HasRated() { return PrefsStore::HasKey(kHasRated); }

// Killed right after the player confirmed, the prompt must not come back.
void MarkRated() { KeepText(kHasRated, "yes", Reach::AtOnce); }

// A count the game never stores (beyond the prompt's 10, or below 0) reads as the most that counts,
// so the prompt still comes rather than never again.
int RateCalls() {
    if (!PrefsStore::HasKey(kRateCalls)) return 0;
    const int calls = PrefsStore::GetInt(kRateCalls);
    return calls < 0 || calls > kMostRateCalls ? kMostRateCalls : calls;
}

void StoreRateCalls(int calls) { KeepNumber(kRateCalls, calls, Reach::NextFlush); }

}  // namespace StoredData
