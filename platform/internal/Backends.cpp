#include "Backends.h"

#include "AndroidHostTransport.h"
#include "Audio.h"
#include "CurlHttpClient.h"
#include "HostTransport.h"
#include "RecordingHostTransport.h"
#include "SdlMixerAudio.h"
#include "SettledHttpClient.h"
#include "SilentAudio.h"
#include "AudioEngine.h"
#include "HttpEngine.h"

namespace {
// A window's first frame does not wait for the network stack: the score request made as the game
// starts waits for it instead, a few frames into the boot scene.
std::unique_ptr<HttpClient> MakeCurlHttpClientAfterFirstFrame(const HttpLimits& limits) {
    return MakeCurlHttpClient(limits, NetworkStart::AfterFirstFrame);
}

std::unique_ptr<HttpClient> MakeSettledCurlHttpClient(const HttpLimits& limits) {
    return MakeSettledHttpClient(MakeCurlHttpClient(limits), limits);
}

#ifdef __ANDROID__
constexpr Log::Writer kDeviceLog = Log::WriteToAndroidLog;
// The host application's Java classes, over JNI.
constexpr auto kDeviceHostTransport = MakeAndroidHostTransport;
#else
constexpr Log::Writer kDeviceLog = Log::WriteToStandardError;
// A desktop has no host application: its calls are recorded.
constexpr auto kDeviceHostTransport = MakeRecordingHostTransport;
#endif
}  // namespace

const Backends& DeviceBackends() {
    static const Backends device{
        .openAudio = OpenSdlMixerAudio,
        .openUrl = Device::OpenUrlWithSystem,
        .writeLog = kDeviceLog,
        .safeArea = Screen::WholeScreen,
        .makeHostTransport = kDeviceHostTransport,
        .makeHttpClient = MakeCurlHttpClientAfterFirstFrame,
    };
    return device;
}

const Backends& HeadlessBackends() {
    static const Backends headless{
        .openAudio = MakeSilentAudio,
        .openUrl = Device::OpenNoUrl,
        .writeLog = Log::WriteToStandardError,
        .safeArea = Screen::WholeScreen,
        .makeHostTransport = MakeRecordingHostTransport,
        .makeHttpClient = MakeSettledCurlHttpClient,
    };
    return headless;
}

void InstallBackends(const Backends& backends, const HttpLimits& httpLimits) {
    Log::SetWriter(backends.writeLog);
    Device::SetUrlOpener(backends.openUrl);
    Screen::SetSafeAreaSource(backends.safeArea);
    HostBridge::SetTransport(backends.makeHostTransport());
    Http::SetClient(backends.makeHttpClient(httpLimits));
    Audio::OpenWhenNeeded(backends.openAudio);
}
