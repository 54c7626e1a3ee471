#pragma once
// The platform's implementations of each subsystem, one table per kind of run. App picks a table
// once at start and installs it; no subsystem asks later what kind of run it is in.
// Engine-internal.

#include <memory>

#include "DeviceOpenUrl.h"
#include "Http.h"
#include "LogWriter.h"
#include "SafeArea.h"
#include "HttpEngine.h"

class AudioBackend;
class HostTransport;

struct Backends {
    std::unique_ptr<AudioBackend> (*openAudio)();
    Device::UrlOpener openUrl;
    Log::Writer writeLog;
    Screen::SafeAreaSource safeArea;
    std::unique_ptr<HostTransport> (*makeHostTransport)();
    std::unique_ptr<HttpClient> (*makeHttpClient)(const HttpLimits& limits);
};

// A window on a desktop or a phone: the sound device, the system's browser, the platform's log.
const Backends& DeviceBackends();
// A scripted run that must replay exactly: silent audio, addresses only recorded, every HTTP
// request finished by the next frame.
const Backends& HeadlessBackends();

// Points every subsystem at the table's implementations; the audio opens when first needed
// (Audio::OpenWhenNeeded).
void InstallBackends(const Backends& backends, const HttpLimits& httpLimits);
