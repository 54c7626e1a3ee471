/*
 * Drives the OrvoManager facade against a recording host transport and checks both directions: the
 * calls that go out, as text, and what the AdManager and Analytics receivers keep from the
 * messages that come in. The fixture installs a transport that writes into one list, and the tests
 * compare that list with the exact calls they expect. Incoming messages are posted through
 * HostBridge and take effect only when a frame runs. Initialize acts once and leaves its results
 * in the session, so tests that try several cases from a clean start renew the session before each
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdManager.h"
#include "Analytics.h"
#include "GameSession.h"
#include "HostBridge.h"
#include "OrvoManager.h"
#include "RecordingHostTransport.h"
#include "SafeArea.h"
#include "platform/EngineFixture.h"
#include "platform/TraceCapture.h"

namespace {
class HostServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        StartFreshSession();
        UseHost("", false);
        StartScenes({"boot", "title"});
    }

    void TearDown() override {
        EngineTest::TearDown();
        StartFreshSession();
    }


    // The host application as the facade sees it: each call written down, the answers the test sets.
    void UseHost(const std::string& safeArea, bool connected) {
        // HostBridge takes over the transport, but the transport records through a plain pointer
        // into this fixture's list. Installing another one in the middle of a test therefore keeps
        // the calls already recorded.
        HostBridge::SetTransport(std::make_unique<RecordingHostTransport>(HostAnswers{connected, safeArea}, &calls));
    }

    // A host message, delivered as the host's messages are: at the start of the next frame.
    void Send(const std::string& object, const std::string& handler, const std::string& data = "") {
        HostBridge::PostMessage(object, handler, data);
        RunFrames(1);
    }

    // The host calls in the order they were made, written like "Vibrate(-40)". The list grows for
    // the whole test unless the test clears it.
    std::vector<std::string> calls;
};

TEST_F(HostServicesTest, InitializeCreatesTheHostObjectAndTwoLastingReceiversOnce) {
    OrvoManager::Initialize();
    OrvoManager::Initialize();
    EXPECT_EQ(calls, std::vector<std::string>{"new games.orvo.android.OrvoManager"});
    EXPECT_EQ(Session().host.orvoManager, 1);
    EXPECT_EQ(SceneManager::active().roots().size(), 0u) << "both receivers live outside the boot scene";
    ASSERT_NE(AdManager::instance, nullptr);
    ASSERT_NE(Analytics::instance, nullptr);
    // Host messages are addressed by object name, so these names must match what the host sends:
    // rewarded outcomes go to "AdManager", and the remote configuration goes to "OrvoManager", the
    // object that carries Analytics.
    EXPECT_EQ(AdManager::instance->gameObject().name(), "AdManager");
    EXPECT_EQ(Analytics::instance->gameObject().name(), "OrvoManager");

    // A receiver made later, by another scene, gives way to the one that lives.
    AdManager* first = AdManager::instance;
    SceneObject& duplicate = SceneManager::active().CreateObject("");
    // The duplicate's object is already marked destroyed when AddComponent returns, with no frame
    // run in between, and the instance pointer must not have moved to it.
    duplicate.AddComponent<AdManager>();
    EXPECT_TRUE(duplicate.destroyed());
    EXPECT_EQ(AdManager::instance, first);

    // Receivers that belonged to the boot scene would go with it here. The message sent afterwards
    // shows that delivery by name still works, which the surviving pointer alone would not.
    SceneManager::LoadScene("title");
    RunFrames(2);
    EXPECT_EQ(SceneManager::active().name(), "title");
    EXPECT_EQ(AdManager::instance, first);
    Send("OrvoManager", "RemoteConfigCallback", "{}");
    EXPECT_TRUE(OrvoManager::IsRemoteConfigReady()) << "host messages still reach the receivers";
}

TEST_F(HostServicesTest, EachOperationMakesItsOwnHostCall) {
    OrvoManager::Initialize();
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas in the table captures
        // anything.
        void (*call)();
        const char* expected;  // nullptr: no host call
    };
    // The host's name for a call can differ from the facade's: PlayRewarded becomes ShowRewarded,
    // and FBDeepLinkCallback becomes FBDeferredAppLink. Arguments pass through unchanged, so a
    // negative vibration stays -40. The rows with nullptr must be answered without asking the
    // host.
    const Case cases[] = {
        {"ShowInterstitial", [] { OrvoManager::ShowInterstitial(); }, "ShowInterstitial()"},
        {"PlayRewarded", [] { OrvoManager::PlayRewarded([](bool) {}); }, "ShowRewarded()"},
        {"FBDeepLinkCallback", [] { OrvoManager::FBDeepLinkCallback("zelto://x"); }, "FBDeferredAppLink('zelto://x')"},
        {"SetFirebaseUserProperty", [] { OrvoManager::SetFirebaseUserProperty("level", "3"); },
         "SetFirebaseUserProperty('level','3')"},
        {"LogFirebaseEvent", [] { OrvoManager::LogFirebaseEvent("game_over"); }, "LogFirebaseEvent('game_over')"},
        {"Vibrate", [] { OrvoManager::Vibrate(-40); }, "Vibrate(-40)"},
        {"IAP", [] { OrvoManager::IAP(990000, "EUR", "t-1"); }, "IAP(990000,'EUR','t-1')"},
        {"ShowNativeReview", [] { OrvoManager::ShowNativeReview(); }, "ShowNativeReview()"},
        {"ShowBanner", [] { OrvoManager::ShowBanner(); }, "ShowBanner()"},
        {"HideBanner", [] { OrvoManager::HideBanner(); }, "HideBanner()"},
        {"PutBannerOnTop", [] { OrvoManager::PutBannerOnTop(); }, "PutBannerOnTop()"},
        {"IsConnected", [] { OrvoManager::IsConnected(); }, "getConnected()"},
        {"GetSafeArea", [] { OrvoManager::GetSafeArea(); }, "GetSafeArea()"},
        {"RegisterFCM", [] { OrvoManager::RegisterFCM(); }, nullptr},
        {"RewardedPlaying", [] { OrvoManager::RewardedPlaying(); }, nullptr},
        {"RewardedAvailable", [] { OrvoManager::RewardedAvailable(); }, nullptr},
        {"GetBannerHeight", [] { OrvoManager::GetBannerHeight(); }, nullptr},
        {"GetRemoteConfig", [] { OrvoManager::GetRemoteConfig(); }, nullptr},
        {"IsRemoteConfigReady", [] { OrvoManager::IsRemoteConfigReady(); }, nullptr},
    };
    for (const Case& c : cases) {
        // Initialize has already recorded the creation of the host object, and each earlier row
        // may have left its own call. The comparison is with the whole list, so it has to start
        // empty.
        calls.clear();
        c.call();
        EXPECT_EQ(calls, c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{}) << c.what;
    }
}

TEST_F(HostServicesTest, BeforeInitializeNothingReachesTheHost) {
    TraceCapture trace;
    // Four different values make the platform's rectangle recognisable when GetSafeArea falls back
    // to it.
    Screen::SetSafeAreaSource([](int, int) { return PixelRect{1, 2, 3, 4}; });
    OrvoManager::ShowInterstitial();
    OrvoManager::PlayRewarded([](bool) {});
    OrvoManager::Vibrate(40);
    // The fixture's transport would also answer false, so it is the empty call list below that
    // shows the host was not asked.
    EXPECT_FALSE(OrvoManager::IsConnected());
    const PixelRect area = OrvoManager::GetSafeArea();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(area.width, 3);
    EXPECT_EQ(area.height, 4);
    EXPECT_FALSE(OrvoManager::RewardedAvailable());
    EXPECT_FALSE(OrvoManager::RewardedPlaying()) << "no receiver to remember a play";
    // The advertisements are skipped quietly: the game asks for them before the host may exist.
    EXPECT_EQ(trace.logLines("before the host object exists").size(), 3u);
    // Five calls above need the host. The two advertisement calls say nothing, which leaves one
    // line each for Vibrate, IsConnected and GetSafeArea: three in all, one of them naming
    // Vibrate.
    EXPECT_EQ(trace.logLines("Vibrate").size(), 1u);
}

TEST_F(HostServicesTest, ARewardedPlayEndsInOneCallbackDecidedByTheFirstOutcome) {
    struct Case {
        const char* what;
        std::vector<const char*> outcomes;  // host messages after the play began
        std::vector<bool> callbacks;
    };
    // A completed advertisement is also closed, and that close must not add a false after the
    // true. In the reverse order the close has already settled the play, so the late completion is
    // ignored.
    const Case cases[] = {
        {"completed then closed", {"OnRewardedCompleted", "OnRewardedClosed"}, {true}},
        {"closed then completed", {"OnRewardedClosed", "OnRewardedCompleted"}, {false}},
        {"no outcome", {}, {}},
    };
    for (const Case& c : cases) {
        // Each case needs its own engine and session, or a play left open would leak into the
        // next. The pair stays balanced, because the framework's own SetUp comes before the first
        // TearDown here and its own TearDown follows the last SetUp.
        TearDown();
        SetUp();
        OrvoManager::Initialize();
        std::vector<bool> callbacks;
        std::vector<bool> playingDuringCallback;
        OrvoManager::PlayRewarded([&](bool success) {
            callbacks.push_back(success);
            // Sampled inside the callback to pin the order: the play still counts as running while
            // the callback runs, and ends only after it.
            playingDuringCallback.push_back(OrvoManager::RewardedPlaying());
        });
        EXPECT_TRUE(OrvoManager::RewardedPlaying()) << c.what;
        for (const char* outcome : c.outcomes) Send("AdManager", outcome);
        EXPECT_EQ(callbacks, c.callbacks) << c.what;
        // One true is expected for each callback, so the case without an outcome compares two
        // empty lists.
        EXPECT_EQ(playingDuringCallback, std::vector<bool>(c.callbacks.size(), true)) << c.what;
        EXPECT_EQ(OrvoManager::RewardedPlaying(), c.outcomes.empty()) << c.what;
    }
}

TEST_F(HostServicesTest, AnOutcomeWithNoPlayCallsNothing) {
    OrvoManager::Initialize();
    int callbacks = 0;
    // The callback is put in the session directly, without PlayRewarded. The receiver must
    // therefore go by whether a play is running, not by whether a callback is set.
    Session().host.onRewardedCompleted = [&](bool) { ++callbacks; };
    Send("AdManager", "OnRewardedCompleted");
    Send("AdManager", "OnRewardedClosed");
    EXPECT_EQ(callbacks, 0);
}

TEST_F(HostServicesTest, LoadedAdvertisementsCountUpToTwoAndEachPlayUsesOne) {
    OrvoManager::Initialize();
    AdManager& ads = *AdManager::instance;
    EXPECT_FALSE(OrvoManager::RewardedAvailable());
    // Posted without Send, so that the state before the next frame can be seen.
    HostBridge::PostMessage("AdManager", "OnRewardedLoaded", "");
    EXPECT_FALSE(ads.rewardedLoaded1) << "host messages wait for the next frame";
    RunFrames(1);
    EXPECT_TRUE(ads.rewardedLoaded1);
    EXPECT_FALSE(ads.rewardedLoaded2);
    Send("AdManager", "OnRewardedLoaded");
    // A third load finds both flags set and is dropped: after the two plays below nothing is
    // available.
    Send("AdManager", "OnRewardedLoaded");
    EXPECT_TRUE(ads.rewardedLoaded1 && ads.rewardedLoaded2);

    // A play without a callback is allowed. It uses up the first flag and leaves the second, so
    // one more advertisement remains.
    OrvoManager::PlayRewarded(nullptr);
    EXPECT_FALSE(ads.rewardedLoaded1);
    EXPECT_TRUE(ads.rewardedLoaded2);
    EXPECT_TRUE(OrvoManager::RewardedAvailable());
    // Ends the first play before the second begins.
    Send("AdManager", "OnRewardedClosed");
    OrvoManager::PlayRewarded(nullptr);
    EXPECT_FALSE(OrvoManager::RewardedAvailable());
    // Consent is no outcome of a play, so the second one, never closed, is still running
    // afterwards.
    Send("AdManager", "ShowGDPRConsent", "ignored");
    EXPECT_TRUE(OrvoManager::RewardedPlaying());
}

TEST_F(HostServicesTest, TheFirstRemoteConfigurationIsKept) {
    OrvoManager::Initialize();
    EXPECT_FALSE(OrvoManager::IsRemoteConfigReady());
    Send("OrvoManager", "RemoteConfigCallback", R"({"ads":1})");
    Send("OrvoManager", "RemoteConfigCallback", R"({"ads":2})");
    EXPECT_TRUE(OrvoManager::IsRemoteConfigReady());
    EXPECT_EQ(OrvoManager::GetRemoteConfig(), R"({"ads":1})");
}

TEST_F(HostServicesTest, ConnectivityIsTheHostsAnswer) {
    // Both answers are tried because false is also what IsConnected gives when there is no host
    // object.
    for (bool connected : {true, false}) {
        StartFreshSession();
        UseHost("", connected);
        OrvoManager::Initialize();
        EXPECT_EQ(OrvoManager::IsConnected(), connected);
    }
}

TEST_F(HostServicesTest, TheSafeAreaIsTheScreenLessTheHostsInsets) {
    struct Case {
        // Insets in pixels as top/bottom/left/right. The rectangle's y counts from the bottom
        // edge: "100/50/30/20" on 1080 x 1920 gives x 30, y 50, width 1080 - 30 - 20 = 1030 and
        // height 1920 - 100 - 50 = 1770.
        const char* reply;
        PixelRect expected;
        bool logged;
    };
    // What the platform source below reports. Its height equals that of the first reply, so y, 60
    // against 40, tells the two apart.
    const PixelRect platform{0, 60, 1080, 1800};
    // At least four whole numbers are needed, and a fifth field is ignored. An empty reply falls
    // back without a log line, a malformed one with exactly one. At least one pixel must remain
    // each way: 960 + 960 leaves no height and is refused, while 959 + 960 leaves 1. The sum
    // 2147483647 + 1 does not fit a 32-bit int, so a check that added in int could be fooled.
    const Case cases[] = {
        {"80/40/0/0", {0, 40, 1080, 1800}, false},
        {"100/50/30/20", {30, 50, 1030, 1770}, false},
        {"80/40/0/0/12", {0, 40, 1080, 1800}, false},
        {"", platform, false},
        {"80/40/0", platform, true},
        {"80/40/0/", platform, true},
        {"80//0/0", platform, true},
        {"80/40/0/0.5", platform, true},
        {"top/bottom/left/right", platform, true},
        {" 80/40/0/0", platform, true},
        // Insets that do not fit the screen (1080 x 1920) are no safe area.
        {"2147483647/1/0/0", platform, true},
        {"0/0/2147483647/2147483647", platform, true},
        {"960/960/0/0", platform, true},
        {"0/0/540/540", platform, true},
        {"-10/0/0/0", platform, true},
        {"959/960/539/540", {539, 960, 1, 1}, false},
    };
    Screen::SetSafeAreaSource([](int width, int) { return PixelRect{0, 60, static_cast<float>(width), 1800}; });
    for (const Case& c : cases) {
        // Made anew for each reply, so that the count of log lines belongs to this reply alone.
        TraceCapture trace;
        StartFreshSession();
        UseHost(c.reply, false);
        OrvoManager::Initialize();
        const PixelRect area = OrvoManager::GetSafeArea();
        EXPECT_EQ(area.x, c.expected.x) << c.reply;
        EXPECT_EQ(area.y, c.expected.y) << c.reply;
        EXPECT_EQ(area.width, c.expected.width) << c.reply;
        EXPECT_EQ(area.height, c.expected.height) << c.reply;
        EXPECT_EQ(trace.logLines("GetSafeArea").size(), c.logged ? 1u : 0u) << c.reply;
    }
}

TEST_F(HostServicesTest, TheBannerScalesWithTheScreensHeight) {
    // The height is 200 at 1920 and grows in proportion: 2400 * 200 / 1920 = 250. No host object
    // is created here, so the value comes from the screen alone. The first element names std::pair
    // so that the bare braces after it can take its type.
    for (auto [height, banner] : {std::pair{1920, 200.0f}, {2400, 250.0f}, {960, 100.0f}}) {
        Screen::SetSize(1080, height);
        EXPECT_FLOAT_EQ(OrvoManager::GetBannerHeight(), banner) << height;
    }
}
}  // namespace
