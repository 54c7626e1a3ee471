#pragma once
// Everything the game keeps between runs, in the preferences store: the game in progress, the
// "scores" record, the tutorial's end, the sound and music switches, the player id and the rate
// prompt's marks. The only code that reads, writes or deletes their keys. Each change decides
// here whether it goes to disk at once (StoredData.cpp says which and why); every other change
// goes with the next flush, at the latest the one of a pause or of quitting.

#include <optional>
#include <string>
#include <string_view>

namespace StoredData {

// --- The game in progress ("currentGame"), as the rules write and read it
std::optional<std::string> SavedGame();
// Kept for the flush that follows: the application pause, or the next position of the tutorial.
void KeepSavedGame(std::string_view text);
// A minute of play is saved: on disk at once.
void AutosaveGame(std::string_view text);
// The saved game goes: it is lost, unusable or cannot be played on.
void DeleteSavedGame();
// The player asked for a new game: the old one is gone from disk at once.
void DeleteSavedGameForNewGame();

// --- The tutorial ("tutorial")
bool TutorialDone();
// Its end: its position goes and the mark is on disk at once.
void MarkTutorialDone();

// --- The sound and music switches ("sound", "music", 1 on and 0 off)
// A first run stores music as off: music stays off until the player turns it on.
void StoreMusicOffOnFirstRun();
bool SoundSwitchedOff();
bool MusicSwitchedOff();
// The player's choice, on disk at once.
void StoreSoundSwitch(bool on);
void StoreMusicSwitch(bool on);

// --- The scores ("scores": the score book's record as text; "bestScore": older versions' best)
bool HasScoresRecord();
std::optional<std::string> ScoresRecord();
// On disk at once.
void StoreScoresRecord(std::string_view text);
// The years of the record's weekly and monthly bests, as JSON text; kept with the record's next
// write.
std::optional<std::string> PeriodYears();
void KeepPeriodYears(std::string_view text);
// The last standing the server gave, with its month, as JSON text; kept with the record's next
// write.
std::optional<std::string> Standing();
void KeepStanding(std::string_view text);
// The all-time best an older version kept under its own key, taken out of the store.
std::optional<int> TakeOldBest();

// --- The player id the score server gave ("pid")
std::optional<std::string> PlayerId();
void StorePlayerId(std::string_view id);

// --- The rate prompt ("hasrated", "ratecalls")
bool HasRated();
void MarkRated();
// Fresh games counted since the last prompt; 0 when none was counted, at most kMostRateCalls.
inline constexpr int kMostRateCalls = 9;
int RateCalls();
void StoreRateCalls(int calls);

}  // namespace StoredData
