/*
 * Records each request in the trace when tracing is on, then passes the address to the opener held
 * by the current engine context: the system's, unless SetUrlOpener chose another. A failure to
 * open is only logged.
 */
#include "DeviceOpenUrl.h"

#include <SDL.h>

#include "Device.h"
#include "EngineContext.h"
#include "Log.h"
#include "Trace.h"

namespace {
struct UrlOpenerChoice {
    Device::UrlOpener opener = Device::OpenUrlWithSystem;
};

Device::UrlOpener& opener() { return EngineContext::Current().Get<UrlOpenerChoice>().opener; }
}  // namespace

namespace Device {
void SetUrlOpener(UrlOpener next) { opener() = next; }

void OpenURL(const std::string& url) {
    if (Trace::enabled()) Trace::Emit("open-url", {{"url", url}});
    opener()(url);
}

void OpenUrlWithSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Info("device: cannot open " + url + ": " + SDL_GetError());
}

void OpenNoUrl(const std::string&) {}
}  // namespace Device
