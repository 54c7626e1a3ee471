// The Java bridge against a real JVM (TestJvm.h) and a test double of the host's class
// (tests/jni/java).
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "HostTransport.h"
#include "JniHostTransport.h"
#include "TestJvm.h"
#include "TraceCapture.h"

namespace {
// Sends calls through the JNI transport into a running JVM and compares what the Java double
// recorded and answered. SetUp makes one transport and one host object; the tests call methods on
// that object by name, and HostCalls fetches the double's record over the same bridge. Messages
// travel the other way, from a Java thread to handlers on scene objects, and wait for a frame to
// run. The JVM's own output is emptied at the end of SetUp and searched in TearDown, so a warning
// printed in between fails the test.
constexpr const char* kHostClass = "games.orvo.android.OrvoManager";

class JniBridge : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        env = TestJvm();
        ASSERT_NE(env, nullptr) << "no JVM";
        // The frame takes the local reference to the class loader, and the pop frees it as soon as
        // the transport is made. The transport therefore has to hold a reference of its own to go
        // on finding classes.
        ASSERT_EQ(env->PushLocalFrame(8), 0);
        transport = MakeJniHostTransport(env, SystemClassLoader(env));
        env->PopLocalFrame(nullptr);
        host = transport->CreateObject(kHostClass);
        ASSERT_GT(host, 0);
        TakeJvmOutput();
    }

    void TearDown() override {
        // Released before the output is read, so that warnings caused by the transport's own
        // clean-up are checked too.
        transport.reset();
        const std::string jvmSaid = TakeJvmOutput();
        EXPECT_EQ(jvmSaid.find("WARNING"), std::string::npos) << "the JVM saw JNI misused:\n" << jvmSaid;
        EngineTest::TearDown();
    }

    // The kind of call and the argument types together select the Java method: an int through Call
    // looks for (I)V, a string through CallString for (Ljava/lang/String;)Ljava/lang/String;. A
    // name that exists with another signature is not found.
    void Call(const std::string& method, std::vector<HostArg> args = {}) const { transport->Call(host, method, args); }
    bool CallBool(const std::string& method, std::vector<HostArg> args = {}) const {
        return transport->CallBool(host, method, args);
    }
    std::string CallString(const std::string& method, std::vector<HostArg> args = {}) const {
        return transport->CallString(host, method, args);
    }
    // The host calls the double recorded since last asked, one "Method(arg,...)" a line.
    std::string HostCalls() const { return CallString("takeCalls"); }

    // A JNIEnv is valid only on the thread it belongs to, so other threads must not use this one.
    JNIEnv* env = nullptr;
    std::unique_ptr<HostTransport> transport;
    // The transport's number for the Java object; 0 means there is none.
    int host = 0;
};

// Picks the transport call for a row, and with it the return type looked up in Java.
enum class Kind { Nothing, Bool, String };

struct SignatureCase {
    const char* method;
    std::vector<HostArg> args;
    Kind kind;
    const char* recorded;
    // A std::string because one answer has a NUL in the middle, where a plain C string would end.
    std::string answer;  // as text: "true" for a bool
};
}  // namespace

TEST_F(JniBridge, EverySignatureRoundTrips) {
    // JNI's own string functions use a modified UTF-8 that writes NUL and characters beyond U+FFFF
    // differently from standard UTF-8, so the echo rows cover both. The four bytes F0 9F 99 82
    // must reach Java as the pair d83d de42 and come back as the same four bytes.
    const SignatureCase cases[] = {
        {"ShowInterstitial", {}, Kind::Nothing, "ShowInterstitial()\n", ""},                               // ()V
        {"LogFirebaseEvent", {std::string("level_end")}, Kind::Nothing, "LogFirebaseEvent(level_end)\n", ""},  // (String)V
        {"SetFirebaseUserProperty", {std::string("theme"), std::string("wood")}, Kind::Nothing,
         "SetFirebaseUserProperty(theme,wood)\n", ""},                                                    // (String,String)V
        {"Vibrate", {-40}, Kind::Nothing, "Vibrate(-40)\n", ""},                                          // (I)V
        {"IAP", {990000, std::string("EUR"), std::string("t-1")}, Kind::Nothing, "IAP(990000,EUR,t-1)\n", ""},  // (I,String,String)V
        {"GetSafeArea", {}, Kind::String, "GetSafeArea()\n", "80/40/0/0"},                                // ()String
        {"getConnected", {}, Kind::Bool, "getConnected()\n", "true"},                                     // ()Z
        // Beyond ASCII both ways: Java must see the UTF-16 of the text, and the game its UTF-8.
        {"echo", {std::string("\xC3\xA9\xF0\x9F\x99\x82")}, Kind::String, "echo(\\u00e9\\ud83d\\ude42)\n",
         "\xC3\xA9\xF0\x9F\x99\x82"},
        {"echo", {std::string("a\0b", 3)}, Kind::String, "echo(a\\u0000b)\n", std::string("a\0b", 3)},
    };
    for (const SignatureCase& c : cases) {
        std::string answer;
        switch (c.kind) {
            case Kind::Nothing: Call(c.method, c.args); break;
            case Kind::Bool: answer = CallBool(c.method, c.args) ? "true" : "false"; break;
            case Kind::String: answer = CallString(c.method, c.args); break;
        }
        // Reading the record also empties it, so a row sees its own call alone.
        EXPECT_EQ(HostCalls(), c.recorded) << c.method;
        EXPECT_EQ(answer, c.answer) << c.method;
    }
}

TEST_F(JniBridge, MessageFromAJavaThreadArrivesOnTheMainThreadInTheNextFrame) {
    WriteScene("bridge", R"({"objects": [{"name": "AdManager"}, {"name": "OrvoManager"}]})");
    StartScenes({"bridge"});
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
    // Both objects get all four handlers, so a message sent to the wrong one shows up under the
    // wrong name. The names are captured by value because the handlers run after the loops have
    // ended.
    for (const char* object : {"AdManager", "OrvoManager"})
        for (const char* handler : {"OnRewardedLoaded", "OnRewardedCompleted", "OnRewardedClosed", "RemoteConfigCallback"})
            SceneManager::active().Find(object)->RegisterMessageHandler(handler, [&, object, handler](const std::string& data) {
                received.push_back(std::string(object) + "." + handler + "(" + data + ")");
                threads.push_back(std::this_thread::get_id());
            });

    Call("ShowRewarded");
    // Without this wait, the empty list below could just mean that the Java thread had not sent
    // anything yet.
    Call("awaitMessages");  // the double's thread has sent all four
    EXPECT_TRUE(received.empty()) << "delivered before a frame ran";
    RunFrames(1);
    EXPECT_EQ(received, (std::vector<std::string>{"AdManager.OnRewardedLoaded(1)",
                                                  "AdManager.OnRewardedCompleted(ad-callbacks)",
                                                  "OrvoManager.RemoteConfigCallback({\"title\":\"\xC3\xA9\xF0\x9F\x99\x82\"})",
                                                  "AdManager.OnRewardedClosed()"}));  // null data reads as empty
    EXPECT_EQ(threads, std::vector<std::thread::id>(4, std::this_thread::get_id()));
}

// Each kind of call throws once and must give its neutral result: nothing, false or an empty
// string. A Java exception left pending would make most further JNI calls invalid, so it has to be
// cleared before the next one.
TEST_F(JniBridge, JavaExceptionIsCaughtLoggedOnceAndTheGamePlaysOn) {
    TraceCapture trace;
    Call("failNextCall", {std::string("no fill")});
    Call("ShowInterstitial");
    Call("failNextCall", {std::string("no network")});
    EXPECT_FALSE(CallBool("getConnected"));
    Call("failNextCall", {std::string("no insets")});
    EXPECT_EQ(CallString("GetSafeArea"), "");
    // The second failure of ShowInterstitial carries a new text and still must not be logged: the
    // limit is per method, not per message.
    Call("failNextCall", {std::string("no fill again")});
    Call("ShowInterstitial");

    for (const char* logged : {"ShowInterstitial threw: java.lang.IllegalStateException: no fill",
                               "getConnected threw: java.lang.IllegalStateException: no network",
                               "GetSafeArea threw: java.lang.IllegalStateException: no insets"})
        EXPECT_EQ(trace.logLines(logged).size(), 1u) << logged;
    EXPECT_TRUE(trace.logLines("no fill again").empty()) << "a method that keeps failing floods the log";

    EXPECT_EQ(transport->CreateObject("games.orvo.android.UnavailableHost"), 0);
    EXPECT_EQ(trace.logLines("host services unavailable").size(), 1u);

    // Every call made it to Java, and the bridge still answers.
    EXPECT_EQ(HostCalls(), "ShowInterstitial()\ngetConnected()\nGetSafeArea()\nShowInterstitial()\n");
    // Both methods threw earlier, so a failure must not switch a method off.
    EXPECT_EQ(CallString("GetSafeArea"), "80/40/0/0");
    EXPECT_TRUE(CallBool("getConnected"));
}

TEST_F(JniBridge, MissingClassOrMethodLeavesTheGamePlaying) {
    TraceCapture trace;
    // The second pass repeats each failed lookup, so the counts of 1 below prove that a failure is
    // logged once and not on every try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int absent = transport->CreateObject("games.orvo.android.Absent");
        EXPECT_EQ(absent, 0);
        // Calls on handle 0 give the neutral results, so the game can go on calling without a
        // host.
        transport->Call(absent, "ShowInterstitial", {});
        EXPECT_FALSE(transport->CallBool(absent, "getConnected", {}));
        EXPECT_EQ(transport->CallString(absent, "GetSafeArea", {}), "");

        Call("ShowGDPRConsent");                          // no such method
        EXPECT_FALSE(CallBool("ShowInterstitial"));       // there, but returns nothing
        EXPECT_EQ(CallString("Vibrate", {std::string("40")}), "");  // there, but takes an int
    }
    EXPECT_EQ(trace.logLines("class games.orvo.android.Absent is missing").size(), 1u);
    EXPECT_EQ(trace.logLines("no method ShowGDPRConsent ()V").size(), 1u);
    EXPECT_EQ(trace.logLines("no method ShowInterstitial ()Z").size(), 1u);
    EXPECT_EQ(trace.logLines("no method Vibrate (Ljava/lang/String;)Ljava/lang/String;").size(), 1u);

    EXPECT_EQ(HostCalls(), "") << "a missing method ran something";
    // The string form of Vibrate has just failed twice; the int form must still be found, so a
    // failed lookup may not block the name.
    Call("Vibrate", {40});
    EXPECT_EQ(HostCalls(), "Vibrate(40)\n");
    StartScenes({"game"});
    RunFrames(3);
}

TEST_F(JniBridge, ManyCallsKeepNoJavaStringAlive) {
    constexpr int kCalls = 3000;
    for (int i = 0; i < kCalls; ++i) {
        Call("LogFirebaseEvent", {std::string("level_end")});
        // The number makes the last string different in every round.
        Call("IAP", {i, std::string("EUR"), std::string("t-") + std::to_string(i)});
        EXPECT_EQ(CallString("GetSafeArea"), "80/40/0/0");
        EXPECT_TRUE(CallBool("getConnected"));
        CallString("takeCalls");
    }
    // Four strings a round crossed the bridge; a local reference the bridge forgot would keep its
    // string from the collector for as long as the main thread lives.
    EXPECT_EQ(CallString("reachableStrings"), "0 of " + std::to_string(4 * kCalls));
}
