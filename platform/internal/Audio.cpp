/*
 * Keeps one audio backend per engine context and forwards channel and preload requests to it. The
 * backend starts as the silent one, and a deferred opener replaces it at the first such request or
 * at OpenPending, whichever comes first. Clip lengths are cached beside it and need no device, so
 * asking for one does not open the backend.
 */
#include "Audio.h"
#include "AudioEngine.h"

#include <unordered_map>
#include <utility>

#include "ClipFileLength.h"
#include "EngineContext.h"
#include "SilentAudio.h"

namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend = MakeSilentAudio();
    std::unique_ptr<AudioBackend> (*pending)() = nullptr;  // opened when first needed
    std::unordered_map<std::string, float> lengths;  // by clip, read once
};

AudioState& audio() { return EngineContext::Current().Get<AudioState>(); }

AudioBackend& backend() {
    Audio::OpenPending();
    return *audio().backend;
}
}  // namespace

namespace Audio {
std::unique_ptr<AudioChannel> CreateChannel() { return backend().CreateChannel(false); }
std::unique_ptr<AudioChannel> CreateMusicChannel() { return backend().CreateChannel(true); }

void Preload(const std::string& clip) {
    ClipLength(clip);
    if (!clip.empty()) backend().Preload(clip);
}

float ClipLength(const std::string& clip) {
    if (clip.empty()) return 0;
    AudioState& a = audio();
    auto it = a.lengths.find(clip);
    if (it != a.lengths.end()) return it->second;
    const float length = ReadClipFileSeconds(clip);
    // Whatever the read returned is kept, so the file is not read again until Close clears the
    // cache.
    a.lengths.emplace(clip, length);
    return length;
}

void Open(std::unique_ptr<AudioBackend> (*open)()) {
    Close();
    audio().backend = open();
}

void OpenWhenNeeded(std::unique_ptr<AudioBackend> (*open)()) {
    Close();
    audio().pending = open;
}

void OpenPending() {
    AudioState& a = audio();
    // The opener is cleared before it runs, so it runs once even if opening leads back here.
    if (auto open = std::exchange(a.pending, nullptr)) a.backend = open();
}

void Close() {
    AudioState& a = audio();
    a.pending = nullptr;
    a.lengths.clear();
    // The old backend goes first: a sound device is closed before another may open.
    a.backend.reset();
    a.backend = MakeSilentAudio();
}
}  // namespace Audio
