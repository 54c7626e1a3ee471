#pragma once
// A clip's length in seconds, read from its file's headers (WAV or Ogg Vorbis) without decoding
// it, so that silent runs keep the real schedule of the songs. Engine-internal.

#include <string>

// 0 (and a log line) for a clip that cannot be read or whose length cannot be told.
float ReadClipFileSeconds(const std::string& clip);
