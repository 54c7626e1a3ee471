#pragma once
// The engine's half of the preferences store: opening it on the data folder.

#include <string>

namespace PrefsStore {
// Opens dataDir/prefs.json (creating the folder if needed) and loads it. False (and a
// log line) when the file's place cannot even be looked at: the game could keep nothing there.
bool Open(const std::string& dataDir);
const std::string& filePath();
}  // namespace PrefsStore
