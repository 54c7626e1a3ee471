#include "MixerLibrary.h"

#include <optional>
#include <string>

#include "RuntimeLibrary.h"

namespace {
struct LoadedMixer {
    std::optional<MixerLibrary> mixer;
    std::string problem;
};

LoadedMixer Load() {
    LoadedMixer loaded;
    std::string& problem = loaded.problem;
    void* library = OpenRuntimeLibrary(kMixerLibraryName, problem);
    if (!library) return loaded;
    MixerLibrary mix{};
    bool complete = FindRuntimeFunction(library, "Mix_OpenAudio", mix.openAudio, problem);
    complete &= FindRuntimeFunction(library, "Mix_CloseAudio", mix.closeAudio, problem);
    complete &= FindRuntimeFunction(library, "Mix_AllocateChannels", mix.allocateChannels, problem);
    complete &= FindRuntimeFunction(library, "Mix_LoadWAV_RW", mix.loadWav, problem);
    complete &= FindRuntimeFunction(library, "Mix_LoadMUS_RW", mix.loadMusic, problem);
    complete &= FindRuntimeFunction(library, "Mix_FreeChunk", mix.freeChunk, problem);
    complete &= FindRuntimeFunction(library, "Mix_FreeMusic", mix.freeMusic, problem);
    complete &= FindRuntimeFunction(library, "Mix_PlayChannel", mix.playChannel, problem);
    complete &= FindRuntimeFunction(library, "Mix_PlayMusic", mix.playMusic, problem);
    complete &= FindRuntimeFunction(library, "Mix_Volume", mix.volume, problem);
    complete &= FindRuntimeFunction(library, "Mix_VolumeMusic", mix.volumeMusic, problem);
    complete &= FindRuntimeFunction(library, "Mix_HaltChannel", mix.haltChannel, problem);
    complete &= FindRuntimeFunction(library, "Mix_HaltMusic", mix.haltMusic, problem);
    complete &= FindRuntimeFunction(library, "Mix_Playing", mix.playing, problem);
    complete &= FindRuntimeFunction(library, "Mix_PlayingMusic", mix.playingMusic, problem);
    if (complete) loaded.mixer = mix;
    return loaded;
}
}  // namespace

const MixerLibrary* LoadMixerLibrary(std::string& problem) {
    static const LoadedMixer loaded = Load();
    problem = loaded.problem;
    return loaded.mixer ? &*loaded.mixer : nullptr;
}
