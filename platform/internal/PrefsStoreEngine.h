#pragma once
// The engine's half of the preferences store: opening it on the data folder, and moving what the
// game flushed onto the disk. A flush only takes a snapshot; the writer thread puts it on disk.

#include <string>

namespace PrefsStore {
// Opens dataDir/prefs.json (creating the folder if needed) and loads it. False (and a
// log line) when the file's place cannot even be looked at: the game could keep nothing there.
bool Open(const std::string& dataDir);
const std::string& filePath();
// At a frame's end: gives the writer the newest snapshot flushed since the last hand-off (older
// ones of the same frame are never written) and reports the writes that finished, each as a
// "prefs-flush" trace event or, failed, a log line and another try at the next flush.
void HandOff();
// HandOff, then waits until the writer has put the last snapshot on disk and reports it. For a
// headless frame's end (the trace must not depend on the disk's speed), a pause and quitting.
void WaitUntilWritten();
}  // namespace PrefsStore
