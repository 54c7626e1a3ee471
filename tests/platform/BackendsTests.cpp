#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "Audio.h"
#include "Backends.h"
#include "Device.h"
#include "HostTransport.h"
#include "TraceCapture.h"
#include "platform/HttpTestServer.h"
#include "AudioEngine.h"
#include "HttpEngine.h"

namespace {
HttpLimits BackendQuickLimits() {
    HttpLimits limits;
    limits.connectTimeoutSeconds = 2;
    limits.totalTimeoutSeconds = 2;
    return limits;
}

// Installs tables as App does at start; the test's own engine goes with it.
class BackendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("SDL_AUDIODRIVER");
        oldDriver_ = old ? std::optional<std::string>(old) : std::nullopt;
        // The sound device a build machine has, so that a table that asks for a device gets one.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (oldDriver_)
            setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    static bool SoundDeviceOpen() {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        return Mix_QuerySpec(&frequency, &format, &channels) != 0;
    }

private:
    std::optional<std::string> oldDriver_;
};
}  // namespace

TEST_F(BackendsTest, HeadlessRunsPlaySilentlyAndOnlyRecordTheAddressesTheyOpen) {
    struct Case {
        const char* name;
        const Backends& backends;
        bool soundDevice;
        Device::UrlOpener opener;
    };
    const Case cases[] = {
        {"device", DeviceBackends(), true, Device::OpenUrlWithSystem},
        {"headless", HeadlessBackends(), false, Device::OpenNoUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture trace;
        InstallBackends(c.backends, BackendQuickLimits());
        // The device waits for the first frame to be on screen, or for a sound.
        EXPECT_FALSE(SoundDeviceOpen());
        Audio::OpenPending();
        EXPECT_EQ(SoundDeviceOpen(), c.soundDevice);
        EXPECT_EQ(c.backends.openUrl, c.opener);
        // A desktop has no host application: either table records its calls.
        HostBridge::Call(HostBridge::CreateObject("games.example.Host"), "ShowBanner");
        EXPECT_EQ(trace.events("host").size(), 2u);
        Audio::Close();
    }
    TraceCapture trace;
    InstallBackends(HeadlessBackends(), BackendQuickLimits());
    Device::OpenURL("https://store.example.invalid/review");
    const auto opened = trace.events("open-url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].value("url", ""), "https://store.example.invalid/review");
}

// A replayed run sees every answer in the frame after its request, however long the network takes.
TEST_F(BackendsTest, HeadlessHttpRequestsAreAnsweredByTheNextPoll) {
    HttpTestServer server(HttpTestServer::Options::Answering({R"({"p":"abc"})"}));
    ASSERT_TRUE(server.started()) << server.error();
    InstallBackends(HeadlessBackends(), BackendQuickLimits());
    auto request = Http::Get(server.baseUrl() + "/zelto/set_score.php?p=");
    EXPECT_FALSE(request->done());
    Http::Poll();
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->body(), R"({"p":"abc"})");
}
