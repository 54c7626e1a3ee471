#pragma once
// SDL_mixer, opened at run time instead of linked: with its decoders and synthesisers it brings some
// thirty shared libraries, and the first frame plays no sound. The sound device opens once the game
// is on screen (Audio::OpenPending) and calls the mixer through this table. Engine-internal.

#include <SDL_mixer.h>

// The SDL_mixer this game is built against, by its soname.
#ifdef __ANDROID__
// An app's libraries carry no version in their names.
inline constexpr const char* kMixerLibraryName = "libSDL2_mixer.so";
#else
inline constexpr const char* kMixerLibraryName = "libSDL2_mixer-2.0.so.0";
#endif

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_LoadMUS_RW) loadMusic;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_PlayingMusic) playingMusic;
};

// The mixer, opened at the first call and kept for the process; nullptr, with the reason in
// `problem`, when it is missing or lacks a function (the reason is the same at every call).
const MixerLibrary* LoadMixerLibrary(std::string& problem);
