#pragma once
// The persistent preferences store: integers and strings by key, kept in memory and written to
// prefs.json in the data folder on Flush. A flush is atomic (temporary file, fsync, rename), so a
// crash at any instant leaves either the old or the new file. The writing happens off the frame,
// after the frame that flushed; the engine flushes on application pause and on quit and waits
// there until the file is on disk. A missing file is an empty store; a corrupt one (or one over 1 MiB, far more
// than the game ever writes) is moved aside, logged, and the store starts empty.

#include <string>
#include <string_view>

namespace PrefsStore {
bool HasKey(std::string_view key);
// The stored integer; `fallback` when the key is missing or holds a string.
int GetInt(std::string_view key, int fallback = 0);
// The stored string; `fallback` when the key is missing or holds an integer.
std::string GetString(std::string_view key, std::string_view fallback = "");
void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
// Saves the store to permanent storage if anything changed since the last flush: takes a snapshot
// now, which is written once the frame ends (of several in one frame, only the newest).
void Flush();
}  // namespace PrefsStore
