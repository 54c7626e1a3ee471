// The host class the app ships (android/app/src/main/java/games/orvo/android/OrvoManager.java), a
// host without services, driven by the game's own host facade through the game's Java bridge on a
// desktop JVM, with a stand-in of Android's log (tests/android/stand-ins).
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "GameSession.h"
#include "HostBridge.h"
#include "HostTransport.h"
#include "JniHostTransport.h"
#include "OrvoManager.h"
#include "SafeArea.h"
#include "TestJvm.h"
#include "platform/EngineFixture.h"
#include "platform/TraceCapture.h"

namespace {
// Fixture that takes OrvoManager's calls through JNI into the Java host class. SetUp starts a
// fresh session, installs the transport and initialises the host, then empties the log and the
// JVM's output, so a test sees only what it causes itself. TearDown fails the test if the JVM
// printed a warning in the meantime.
class AppHostClass : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        StartFreshSession();
        env = TestJvm();
        ASSERT_NE(env, nullptr) << "no JVM";
        // Local references made by native code that no Java method called stay until they are
        // freed by hand, so this frame collects those made while the transport is built. Popping
        // it with null keeps none, so the transport cannot rely on a local reference afterwards.
        ASSERT_EQ(env->PushLocalFrame(8), 0);
        HostBridge::SetTransport(MakeJniHostTransport(env, SystemClassLoader(env)));
        env->PopLocalFrame(nullptr);
        StartScenes({"boot"});
        HostLog();  // what earlier tests left there
        OrvoManager::Initialize();
        ASSERT_NE(Session().host.orvoManager, 0) << "the app's host class could not be made";
        EXPECT_EQ(HostLog(), "I/zelto-host: no host services in this build: advertisements, analytics and purchases are left out\n");
        // Thrown away, or TearDown would blame the test for output of the setup.
        TakeJvmOutput();
    }

    void TearDown() override {
        const std::string jvmSaid = TakeJvmOutput();
        EXPECT_EQ(jvmSaid.find("WARNING"), std::string::npos) << "the JVM saw JNI misused:\n" << jvmSaid;
        EngineTest::TearDown();
        StartFreshSession();
    }

    // What the host class wrote to the (stand-in) Android log since last asked.
    std::string HostLog() const {
        const jclass log = env->FindClass("android/util/Log");
        const jmethodID takeLines = env->GetStaticMethodID(log, "takeLines", "()Ljava/lang/String;");
        const auto text = static_cast<jstring>(env->CallStaticObjectMethod(log, takeLines));
        // Few JNI calls are allowed while an exception is pending, so it is printed and cleared
        // before returning. The empty text then also fails a caller that expects a line.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "the stand-in log could not be read";
            return "";
        }
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // Copied before the release, after which chars is no longer valid.
        std::string lines = chars;
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(log);
        return lines;
    }

    JNIEnv* env = nullptr;
};
}  // namespace

TEST_F(AppHostClass, EveryCallOfTheGameFindsItsMethodAndIsLogged) {
    TraceCapture trace;
    struct Case {
        const char* what;
        void (*call)();
        const char* logged;
    };
    // The logged name is the host's own, which can differ from the facade's: IsConnected arrives
    // as getConnected. IAP logs just its last argument, t-1.
    const Case cases[] = {
        {"ShowInterstitial", [] { OrvoManager::ShowInterstitial(); }, "ShowInterstitial"},
        {"FBDeepLinkCallback", [] { OrvoManager::FBDeepLinkCallback("zelto://x"); }, "FBDeferredAppLink"},
        {"SetFirebaseUserProperty", [] { OrvoManager::SetFirebaseUserProperty("level", "3"); },
         "SetFirebaseUserProperty level"},
        {"LogFirebaseEvent", [] { OrvoManager::LogFirebaseEvent("game_over"); }, "LogFirebaseEvent game_over"},
        {"Vibrate", [] { OrvoManager::Vibrate(40); }, "Vibrate 40 ms"},
        {"IAP", [] { OrvoManager::IAP(990000, "EUR", "t-1"); }, "IAP t-1"},
        {"ShowNativeReview", [] { OrvoManager::ShowNativeReview(); }, "ShowNativeReview"},
        {"ShowBanner", [] { OrvoManager::ShowBanner(); }, "ShowBanner"},
        {"HideBanner", [] { OrvoManager::HideBanner(); }, "HideBanner"},
        {"PutBannerOnTop", [] { OrvoManager::PutBannerOnTop(); }, "PutBannerOnTop"},
        {"IsConnected", [] { OrvoManager::IsConnected(); }, "getConnected"},
        {"GetSafeArea", [] { OrvoManager::GetSafeArea(); }, "GetSafeArea"},
    };
    for (const Case& c : cases) {
        c.call();
        // The log is read after each call and compared whole, so a missing, extra or misrouted
        // line fails its own case. Vibrate(40) must leave exactly "I/zelto-host: Vibrate 40 ms: no
        // such service in this build" and a line end.
        EXPECT_EQ(HostLog(), std::string("I/zelto-host: ") + c.logged + ": no such service in this build\n") << c.what;
    }
    // A method the class lacked, or one that threw, would have been logged by the bridge.
    EXPECT_EQ(trace.logLines("host:"), std::vector<std::string>{});
}

TEST_F(AppHostClass, AnswersAsAHostWithoutConnectivityOrInsets) {
    // A rectangle smaller than the 1080 x 1920 screen, so getting it back shows that the area came
    // from this source and not from the full screen.
    Screen::SetSafeAreaSource([](int, int) { return PixelRect{10, 20, 1000, 1800}; });
    EXPECT_FALSE(OrvoManager::IsConnected());
    const PixelRect area = OrvoManager::GetSafeArea();
    EXPECT_EQ(area.x, 10) << "the platform's safe area stays";
    EXPECT_EQ(area.y, 20);
    EXPECT_EQ(area.width, 1000);
    EXPECT_EQ(area.height, 1800);
}

TEST_F(AppHostClass, ARewardedPlayEndsInTheNextFrameAsClosed) {
    // Collects each answer instead of keeping the last, so a callback that runs twice shows up as
    // a second entry.
    std::vector<bool> outcomes;
    OrvoManager::PlayRewarded([&](bool success) { outcomes.push_back(success); });
    EXPECT_TRUE(outcomes.empty()) << "host messages wait for the next frame";
    RunFrames(1);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(OrvoManager::RewardedPlaying());
    // Further frames must not deliver the answer again.
    RunFrames(2);
    EXPECT_EQ(outcomes.size(), 1u);
}
