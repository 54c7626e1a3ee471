/*
 * Hands addresses to SDL unless opening is switched off; the trace entry comes first, so a
 * switched-off run still records the request.
 */
#include "DeviceOpenUrl.h"

#include <SDL.h>

#include "Device.h"
#include "Log.h"
#include "Trace.h"

namespace {
bool opensUrls = true;
}

namespace Device {
void SetUrlOpening(bool enabled) { opensUrls = enabled; }

void OpenURL(const std::string& url) {
    if (Trace::enabled()) Trace::Emit("open-url", {{"url", url}});
    if (!opensUrls) return;
    if (SDL_OpenURL(url.c_str()) != 0) Log::Info("device: cannot open " + url + ": " + SDL_GetError());
}
}  // namespace Device
