/*
 * Exercises both directions of the bridge to the host platform. Calls going out are checked twice,
 * once through the trace with no transport installed and once through a recording transport.
 * Messages coming in are posted by object and handler name, wait in a queue, and reach a scene
 * object's handler when HostMessages::Deliver or a whole frame runs. The message tests share a
 * fixture that loads a small scene and collects what its handlers hear.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HostBridge.h"
#include "HostMessageQueue.h"
#include "RecordingHostTransport.h"
#include "Scene.h"
#include "SceneHost.h"
#include "Settings.h"
#include "TempFolder.h"
#include "TraceCapture.h"
#include "SettingsEngine.h"

TEST(HostBridge, CallsAreRecordedInTheTrace) {
    TraceCapture trace;
    const int first = HostBridge::CreateObject("games.example.Host");
    const int second = HostBridge::CreateObject("games.example.Other");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);

    HostBridge::Call(first, "ShowInterstitial");
    HostBridge::Call(first, "IAP", {990000, std::string("EUR"), std::string("t-1")});
    // With no transport installed there is nobody to answer, so a bool call gives false and a
    // string call gives an empty string.
    EXPECT_FALSE(HostBridge::CallBool(first, "getConnected"));
    EXPECT_EQ(HostBridge::CallString(second, "GetSafeArea"), "");
    HostBridge::Call(0, "Vibrate", {40});  // no object: logged, not recorded as a call

    // Events are compared in call order, and a call without arguments still carries an empty list.
    // The Vibrate call is absent because its object number is 0.
    const std::vector<Json> expected = {
        {{"method", "new"}, {"args", {"games.example.Host"}}},
        {{"method", "new"}, {"args", {"games.example.Other"}}},
        {{"method", "ShowInterstitial"}, {"args", Json::array()}},
        {{"method", "IAP"}, {"args", {990000, "EUR", "t-1"}}},
        {{"method", "getConnected"}, {"args", Json::array()}},
        {{"method", "GetSafeArea"}, {"args", Json::array()}},
    };
    std::vector<Json> got;
    // Drops the two fields the test does not compare; whatever else an event holds must match
    // exactly, so an additional field would fail the test.
    for (Json event : trace.events("host")) {
        event.erase("t");
        event.erase("ev");
        got.push_back(event);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(trace.logLines("Vibrate").size(), 1u);
}

TEST(HostBridge, CallsAndTheirAnswersGoThroughTheInstalledTransport) {
    // The transport writes through a pointer to this vector, so the vector has to outlive it; the
    // transport is replaced before the test ends.
    std::vector<std::string> calls;
    HostBridge::SetTransport(std::make_unique<RecordingHostTransport>(HostAnswers{true, "answer"}, &calls));
    const int object = HostBridge::CreateObject("games.example.Host");
    HostBridge::Call(object, "IAP", {990000, std::string("EUR")});
    const bool connected = HostBridge::CallBool(object, "getConnected");
    const std::string area = HostBridge::CallString(object, "GetSafeArea", {std::string("top")});
    // The next number was never handed out. The call still reaches the transport, which marks it
    // with a question mark in the record.
    HostBridge::Call(object + 1, "Vibrate", {40});
    HostBridge::SetTransport(nullptr);
    HostBridge::Call(object, "ShowBanner");  // the stand-in again, which knows no object

    EXPECT_EQ(object, 1);
    EXPECT_TRUE(connected);
    EXPECT_EQ(area, "answer");
    // ShowBanner is missing from this list, which shows that calls stop reaching the transport
    // once it has been replaced by null.
    EXPECT_EQ(calls, (std::vector<std::string>{"new games.example.Host", "IAP(990000,'EUR')", "getConnected()",
                                               "GetSafeArea('top')", "?Vibrate(40)"}));
}

namespace {
class HostMessagesTest : public ::testing::Test {
protected:
    // The content folder and the scene file must be in place before the first scene loads.
    // OrvoManager sits under an inactive parent, so finding it also shows that the lookup reaches
    // hidden objects.
    void SetUp() override {
        Settings::SetContentDir(content.path().string());
        content.Write("scenes/bridge.json", R"({"objects": [
            {"name": "AdManager"},
            {"name": "hidden", "active": false, "children": [{"name": "OrvoManager"}]}
        ]})");
        SceneManager::SetSceneList({"bridge"});
        SceneHost::LoadFirstScene();
        ads = SceneManager::active().Find("AdManager");
        orvo = SceneManager::active().Find("OrvoManager");
        ASSERT_NE(ads, nullptr);
        ASSERT_NE(orvo, nullptr);
    }
    // Every delivery lands in `received` as "object.handler(data)".
    void Record(SceneObject& object, const std::string& handler) {
        // The handler keeps a reference to the object and a pointer to the fixture, so it may run
        // only while both exist. The handler name is copied, as the argument may be a temporary.
        object.RegisterMessageHandler(handler, [this, &object, handler](const std::string& data) {
            received.push_back(object.name() + "." + handler + "(" + data + ")");
        });
    }

    TempFolder content;
    SceneObject* ads = nullptr;
    SceneObject* orvo = nullptr;
    std::vector<std::string> received;
};
}  // namespace

TEST_F(HostMessagesTest, DeliveredInOrderToLiveObjectsShownOrNot) {
    Record(*ads, "OnRewardedLoaded");
    Record(*ads, "OnRewardedClosed");
    Record(*orvo, "RemoteConfigCallback");

    HostBridge::PostMessage("AdManager", "OnRewardedLoaded", "1");
    HostBridge::PostMessage("OrvoManager", "RemoteConfigCallback", "{\"k\":1}");
    HostBridge::PostMessage("AdManager", "OnRewardedClosed", "");
    // A second message for the first handler, posted last, so that delivery grouped by object or
    // by handler would give a different order from the one expected.
    HostBridge::PostMessage("AdManager", "OnRewardedLoaded", "2");
    EXPECT_TRUE(received.empty()) << "messages wait for the engine to deliver them";

    HostMessages::Deliver();
    EXPECT_EQ(received, (std::vector<std::string>{"AdManager.OnRewardedLoaded(1)",
                                                  "OrvoManager.RemoteConfigCallback({\"k\":1})",
                                                  "AdManager.OnRewardedClosed()", "AdManager.OnRewardedLoaded(2)"}));
    received.clear();
    HostMessages::Deliver();
    EXPECT_TRUE(received.empty()) << "each message is delivered once";
}

TEST_F(HostMessagesTest, UndeliverableMessagesAreLoggedAndTheRestGoOn) {
    TraceCapture trace;
    Record(*ads, "OnRewardedLoaded");
    HostBridge::PostMessage("Nobody", "OnRewardedLoaded", "");
    HostBridge::PostMessage("AdManager", "NoSuchHandler", "");
    // Posted after the two that cannot be delivered, so its arrival shows that neither of them
    // stopped the queue.
    HostBridge::PostMessage("AdManager", "OnRewardedLoaded", "after");
    HostMessages::Deliver();
    EXPECT_EQ(received, std::vector<std::string>{"AdManager.OnRewardedLoaded(after)"});
    EXPECT_EQ(trace.logLines("\"Nobody\"").size(), 1u);
    EXPECT_EQ(trace.logLines("NoSuchHandler").size(), 1u);
}

TEST_F(HostMessagesTest, MessagePostedDuringDeliveryWaitsForTheNextFrame) {
    ads->RegisterMessageHandler("OnRewardedCompleted", [this](const std::string& data) {
        received.push_back("completed " + data);
        // Only "a" posts again, so the chain ends at "b". A delivery that kept going until the
        // queue was empty would hand over both at once and fail the first check below.
        if (data == "a") HostBridge::PostMessage("AdManager", "OnRewardedCompleted", "b");
    });
    HostBridge::PostMessage("AdManager", "OnRewardedCompleted", "a");
    HostMessages::Deliver();
    EXPECT_EQ(received, std::vector<std::string>{"completed a"});
    HostMessages::Deliver();
    EXPECT_EQ(received, (std::vector<std::string>{"completed a", "completed b"}));
}

TEST_F(HostMessagesTest, MessagesFromOtherThreadsKeepTheirOrder) {
    // Both lists are filled by handlers, which run on the thread that calls Deliver, so they need
    // no lock although two threads are posting.
    std::vector<int> fromA, fromB;
    ads->RegisterMessageHandler("A", [&](const std::string& d) { fromA.push_back(std::stoi(d)); });
    ads->RegisterMessageHandler("B", [&](const std::string& d) { fromB.push_back(std::stoi(d)); });
    constexpr int kEach = 2000;
    auto post = [](const char* handler) {
        for (int i = 0; i < kEach; ++i) HostBridge::PostMessage("AdManager", handler, std::to_string(i));
    };
    std::thread a(post, "A");
    std::thread b(post, "B");
    // Delivery runs while the threads are still posting, as between frames of a running game.
    for (int frame = 0; frame < 50; ++frame) HostMessages::Deliver();
    a.join();
    b.join();
    // The loop above may finish before the threads do; after the joins nothing more can be posted,
    // so this call collects whatever is left.
    HostMessages::Deliver();

    ASSERT_EQ(fromA.size(), std::size_t(kEach));
    ASSERT_EQ(fromB.size(), std::size_t(kEach));
    // Order is checked for each sender separately; how the two streams mix depends on thread
    // timing.
    for (int i = 0; i < kEach; ++i) {
        ASSERT_EQ(fromA[std::size_t(i)], i);
        ASSERT_EQ(fromB[std::size_t(i)], i);
    }
}

// The host's own threads post; the scene hears it on the main thread, in the frame that follows.
TEST_F(HostMessagesTest, MessageFromAnotherThreadArrivesOnTheMainThreadInTheNextFrame) {
    std::vector<std::string> data;
    std::vector<std::thread::id> threads;
    ads->RegisterMessageHandler("OnPurchase", [&](const std::string& d) {
        data.push_back(d);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread host([] {
        for (const char* d : {"first", "second", "third"}) HostBridge::PostMessage("AdManager", "OnPurchase", d);
    });
    // Joining first ensures that all three messages are queued before the check and the frame, so
    // one frame must deliver them all.
    host.join();
    EXPECT_TRUE(data.empty()) << "delivered before any frame ran";

    // Runs a whole frame instead of calling Deliver, which shows that the frame itself hands out
    // the messages.
    SceneHost::RunFrame(1.0f / 60);
    EXPECT_EQ(data, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}
