#pragma once
// Keeps the system's sound libraries from writing their own error lines to standard error while the
// sound device is looked for. Without a sound card ALSA prints eight lines of configuration errors
// before SDL reports the one reason that matters. Engine-internal; a no-op where there is no ALSA.

void QuietSoundLibraries();
