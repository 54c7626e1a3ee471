#pragma once
// Where the game keeps its data (prefs.json) when --data-dir names no folder: the folder the
// system gives each user for an application's own files. Engine-internal.

#include <string>

// Empty when the system has no such folder; the reason is in SDL_GetError.
std::string SystemDataFolder();
