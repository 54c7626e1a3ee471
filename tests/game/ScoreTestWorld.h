#pragma once
// The engine with a fresh preferences store, a fixed local date (18 December 2026: week 51,
// month 12) and a score server of the test's choosing, for the tests of the period bests and the
// score submission.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FinishedGame.h"
#include "GameSession.h"
#include "Http.h"
#include "LeaderBoardManager.h"
#include "LocalClock.h"
#include "PrefsStore.h"
#include "Scene.h"
#include "Settings.h"
#include "Time.h"
#include "platform/EngineFixture.h"
#include "platform/TempFolder.h"
#include "HttpEngine.h"
#include "LocalClockEngine.h"
#include "PrefsStoreEngine.h"
#include "SettingsEngine.h"

// A server that is only as fast as the test: it keeps every request and finishes none by itself.
class FakeHttpClient : public HttpClient {
public:
    struct Sent {
        std::string url;
        double gameTime;
        std::shared_ptr<HttpRequest> request;
    };

    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        auto request = std::make_shared<HttpRequest>();
        sent.push_back({url, Time::time(), request});
        return request;
    }
    void Poll() override {}

    std::vector<Sent> sent;
};

class ScoreWorld : public EngineTest {
protected:
    static constexpr const char* kServer = "http://127.0.0.1:1";

    void SetUp() override {
        EngineTest::SetUp();
        PrefsStore::Open(data_.path().string());
        StartFreshSession();
        LocalClock::SetStart({2026, 12, 18, 10, 0, 0});
        previousServer_ = Settings::scoreServer();
        Settings::SetScoreServer(kServer);
        StartScenes({"first", "second"});
    }

    void TearDown() override {
        EngineTest::TearDown();
        StartFreshSession();
        Settings::SetScoreServer(previousServer_);
    }

    FakeHttpClient& UseFakeClient() {
        auto client = std::make_unique<FakeHttpClient>();
        FakeHttpClient& fake = *client;
        Http::SetClient(std::move(client));
        return fake;
    }

    LeaderBoardManager& CreateLeaderBoard() {
        return SceneManager::active().CreateObject("LeaderBoardManager").AddComponent<LeaderBoardManager>();
    }

    // What the boot scene does as the application starts: the bests are loaded, then the score
    // server is contacted.
    LeaderBoardManager& StartApplication() {
        Session().scores.LoadScores();
        return CreateLeaderBoard();
    }

    // Frames of 1/60 s until `done` holds or `realSeconds` of real time pass; a real server needs
    // real time to answer. Returns whether `done` held.
    bool RunFramesUntil(const std::function<bool()>& done, double realSeconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs frames until the submission under way has been handled.
    bool FinishUpload(LeaderBoardManager& board) {
        return RunFramesUntil([&] { return !board.uploadingData; });
    }

    // The "scores" record as it stands in the store, or "(none)".
    static std::string StoredScores() {
        return PrefsStore::HasKey("scores") ? PrefsStore::GetString("scores") : "(none)";
    }

    TempFolder data_;

private:
    std::string previousServer_;
};
