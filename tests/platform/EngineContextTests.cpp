#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Component.h"
#include "Device.h"
#include "DeviceLanguage.h"
#include "EngineContext.h"
#include "Http.h"
#include "Input.h"
#include "LocalClock.h"
#include "Log.h"
#include "Random.h"
#include "Scene.h"
#include "SceneHost.h"
#include "Settings.h"
#include "TempFolder.h"
#include "Time.h"
#include "Trace.h"
#include "DeviceLanguageEngine.h"
#include "HttpEngine.h"
#include "InputEngine.h"
#include "LocalClockEngine.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"
#include "TimeEngine.h"
#include "TraceEngine.h"

namespace {
// What a test can see of the engine's state between frames.
struct Seen {
    double time;
    std::int64_t frames;
    int firstRandom;
    std::string scoreServer;
    int screenWidth;
    int touches;
    std::string language;
    int year;

    bool operator==(const Seen&) const = default;
};

Seen Look() {
    Seen seen{Time::time(), Time::frameCount(), 0, Settings::scoreServer(), Screen::width(), 0,
              DeviceLocale::Get().language, LocalClock::Now().year};
    Input::BeginFrame();
    seen.touches = Input::touchCount();
    seen.firstRandom = Random::Range(0, 1 << 30);  // last: it moves the stream on
    return seen;
}

// Leaves a mark on every service Look reads.
void Mark() {
    Time::BeginFrame(0.5f);
    Random::Seed(99);
    Settings::SetScoreServer("http://127.0.0.1:1");
    Screen::SetSize(320, 480);
    Input::QueueDown({1, 1});
    DeviceLocale::Override("fr");
    LocalClock::SetStart({1999, 1, 1, 0, 0, 0});
}

TEST(EngineContext, AFreshContextSeesNothingOfTheOneItStandsInFrontOf) {
    Seen fresh;
    {
        EngineContext first;
        DeviceLocale::Override("de");  // the same for both: the device's own may be none
        fresh = Look();
    }
    EngineContext outer;
    Mark();
    Random::Seed(99);
    Seen marked{Time::time(), Time::frameCount(), 0, Settings::scoreServer(), Screen::width(), 0, "fr", 1999};
    {
        EngineContext inner;
        DeviceLocale::Override("de");
        EXPECT_EQ(Look(), fresh);
    }
    // The outer one is current again, as it was.
    const Seen seen = Look();
    Random::Seed(99);
    marked.touches = 1;
    marked.firstRandom = Random::Range(0, 1 << 30);
    EXPECT_EQ(seen, marked);
}

// Logs as it goes, as a game component's destructor may.
class LogsWhenGone final : public Component {
public:
    ~LogsWhenGone() override { Log::Info("component gone"); }
};

std::vector<std::string> TraceEvents(const TempFolder& folder, const std::string& ev) {
    std::vector<std::string> out;
    std::istringstream lines(folder.Read("trace.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos) out.push_back(line);
    return out;
}

TEST(EngineContext, ScenesEndWhileTheServicesTheirObjectsUseAreStillThere) {
    TempFolder folder;
    {
        EngineContext engine;
        Settings::SetContentDir(folder.path().string());
        folder.Write("scenes/only.json", "{}");
        SceneManager::SetSceneList({"only"});
        SceneHost::LoadFirstScene();
        SceneManager::active().CreateObject("holder").AddComponent<LogsWhenGone>();
        // Opened after the scenes began: the newer of the two.
        ASSERT_TRUE(Trace::Open((folder.path() / "trace.jsonl").string()));
    }
    EXPECT_EQ(TraceEvents(folder, "log").size(), 1u);
}

// Finishes what is still under way when it is let go, as the real clients do.
class FinishesWhenGone final : public HttpClient {
public:
    ~FinishesWhenGone() override {
        for (const auto& request : sent_) request->Finish(0, "stopped", "");
    }
    std::shared_ptr<HttpRequest> Get(const std::string&) override {
        return sent_.emplace_back(std::make_shared<HttpRequest>());
    }
    void Poll() override {}

private:
    std::vector<std::shared_ptr<HttpRequest>> sent_;
};

TEST(EngineContext, AClientLetGoWithItsContextStillTracesWhatItFinishes) {
    TempFolder folder;
    {
        EngineContext engine;
        Http::SetClient(std::make_unique<FinishesWhenGone>());
        auto request = Http::Get("http://127.0.0.1:1/x");
        ASSERT_TRUE(Trace::Open((folder.path() / "trace.jsonl").string()));
    }
    EXPECT_EQ(TraceEvents(folder, "http-done").size(), 1u);
}
}  // namespace
