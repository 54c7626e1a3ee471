#include "QuietSoundLibraries.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>

namespace {
// ALSA's error handler takes printf-style arguments; this one drops them.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
}  // namespace

void QuietSoundLibraries() {
    // SDL opens ALSA at run time rather than linking it, so the handler is set the same way. The
    // library stays loaded: SDL then uses this very copy, with the handler in place.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}
#else
void QuietSoundLibraries() {}
#endif
