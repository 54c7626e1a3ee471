/*
 * Fills a table of SDL_mixer function pointers by looking each one up by name in the library that
 * LoadRuntimeTable opens. The lookup function reports success only if all of them were found.
 */
#include "MixerLibrary.h"

#include <string>

#include "RuntimeLibrary.h"

const MixerLibrary* LoadMixerLibrary(std::string& problem) {
    return LoadRuntimeTable<MixerLibrary>(kMixerLibraryName, problem, [](void* library, MixerLibrary& mix, std::string& why) {
        // The pointer types come from SDL_mixer's header through MixerLibrary. A function added to
        // that struct needs its own lookup here, under its exact exported name.
        bool complete = FindRuntimeFunction(library, "Mix_OpenAudio", mix.openAudio, why);
        // Uses &= because && would skip the remaining lookups after a miss; one failure still
        // leaves `complete` false to the end.
        complete &= FindRuntimeFunction(library, "Mix_CloseAudio", mix.closeAudio, why);
        complete &= FindRuntimeFunction(library, "Mix_AllocateChannels", mix.allocateChannels, why);
        complete &= FindRuntimeFunction(library, "Mix_LoadWAV_RW", mix.loadWav, why);
        complete &= FindRuntimeFunction(library, "Mix_LoadMUS_RW", mix.loadMusic, why);
        complete &= FindRuntimeFunction(library, "Mix_FreeChunk", mix.freeChunk, why);
        complete &= FindRuntimeFunction(library, "Mix_FreeMusic", mix.freeMusic, why);
        complete &= FindRuntimeFunction(library, "Mix_PlayChannel", mix.playChannel, why);
        complete &= FindRuntimeFunction(library, "Mix_PlayMusic", mix.playMusic, why);
        complete &= FindRuntimeFunction(library, "Mix_Volume", mix.volume, why);
        complete &= FindRuntimeFunction(library, "Mix_VolumeMusic", mix.volumeMusic, why);
        complete &= FindRuntimeFunction(library, "Mix_HaltChannel", mix.haltChannel, why);
        complete &= FindRuntimeFunction(library, "Mix_HaltMusic", mix.haltMusic, why);
        complete &= FindRuntimeFunction(library, "Mix_Playing", mix.playing, why);
        complete &= FindRuntimeFunction(library, "Mix_PlayingMusic", mix.playingMusic, why);
        return complete;
    });
}
