#pragma once
// Audio through the sound device, mixed by SDL_mixer: effects decoded once and played on mixer
// channels of their own, songs streamed on the mixer's music path. Engine-internal.

#include <memory>

#include "AudioEngine.h"

// Opens the sound device; without one, says in one log line that the game plays silently and
// gives the silent backend.
std::unique_ptr<AudioBackend> OpenSdlMixerAudio();
