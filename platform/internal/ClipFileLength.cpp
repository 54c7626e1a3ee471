/*
 * Chooses a reader by the file's first four bytes, then works out seconds from a sample count and
 * a rate. Ogg Vorbis supplies both directly; anything else goes to SDL as WAV, whose byte count is
 * turned into frames first. Each reader returns 0 for what it cannot use, and the entry point logs
 * that.
 */
#include "ClipFileLength.h"

#include <SDL.h>

#include <cstdint>

#include "Content.h"
#include "Log.h"

namespace {
// A frame is one sample for each channel: 176400 bytes of 16-bit stereo at 44100 Hz are 44100
// frames, so 1 second.
float Seconds(double bytes, int frequency, SDL_AudioFormat format, int channels) {
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return frameBytes > 0 && frequency > 0 ? float(bytes / frameBytes / frequency) : 0;
}

// The caller checks the range; bytes 44 AC 00 00 give 0xAC44, which is 44100.
std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// An Ogg Vorbis stream ends on a page whose granule position is its length in samples; the rate is
// in the identification header of its first packet.
float OggVorbisSeconds(const std::string& bytes) {
    const std::size_t lastPage = bytes.rfind("OggS");
    const std::size_t header = bytes.find("\x01vorbis");
    // The position takes 8 bytes from offset 6, so 14 must be there.
    if (lastPage == std::string::npos || lastPage + 14 > bytes.size()) return 0;
    if (header == std::string::npos || header + 16 > bytes.size()) return 0;
    const auto samples = static_cast<double>(LittleEndian(bytes, lastPage + 6, 8));
    const auto rate = static_cast<double>(LittleEndian(bytes, header + 12, 4));
    return rate > 0 ? static_cast<float>(samples / rate) : 0;
}

// A WAV file's header tells its length.
float WavSeconds(const std::string& bytes) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has SDL close the stream, even when loading fails.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length)) return 0;
    SDL_FreeWAV(buffer);
    return Seconds(length, spec.freq, spec.format, spec.channels);
}
}  // namespace

float ReadClipFileSeconds(const std::string& clip) {
    std::string bytes;
    if (!Content::ReadAll(clip, bytes)) {
        Log::Info("audio: cannot read " + clip);
        return 0;
    }
    const float seconds = bytes.starts_with("OggS") ? OggVorbisSeconds(bytes) : WavSeconds(bytes);
    if (seconds <= 0) Log::Info("audio: cannot tell the length of " + clip);
    return seconds;
}
