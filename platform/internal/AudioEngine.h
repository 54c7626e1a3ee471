#pragma once
// The engine's half of audio: opening and closing the sound device for the whole process.

#include "Audio.h"

namespace Audio {
// Opens the sound device, or says in one log line that the game plays silently.
void OpenDevice();
// Silent channels from now on, whatever the machine has.
void OpenSilent();
void Close();
}  // namespace Audio
