// Every scene and panel, settled, on the screens the game is laid out for, in every language, with
// and without a phone's unsafe margins: every shown object that is not a full-screen backdrop lies
// inside the safe area, as the driver's dump places it on the screen.
//
// One run a language visits the stations once and, at each, turns the screen to every size and
// margins in turn (the driver's resize, as a rotated phone reports both), dumping each: the game
// lays a screen it was turned to out as one it started on, which the last test holds it to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;

const std::vector<std::string> kLanguages{"en", "fr", "es", "pt", "de", "it", "ru", "zh-Hant", "zh-Hans", "vi", "pl",
                                          "hu", "th", "ko", "tr", "ro", "id", "bg", "el", "cs", "ja"};

struct LayoutScreen {
    int width, height;
    const char* insets;  // top/bottom/left/right, or empty for the whole screen
};

// 3:4 (tablet), 9:16, 9:21 and a 9:20 phone, bare and with a notch, rounded corners and a gesture
// bar; and a 9:16 phone whose deep status bar and gesture bar leave less height than a panel's.
const std::vector<LayoutScreen> kScreens{
    {1536, 2048, ""}, {1080, 1920, ""}, {1080, 2520, ""}, {1440, 3200, ""},
    {1536, 2048, "60/40/40/40"}, {1080, 1920, "90/80/40/40"}, {1080, 2520, "120/80/40/40"}, {1440, 3200, "150/100/40/40"},
    {1080, 1920, "150/140/0/0"},
};

std::string ScreenName(const LayoutScreen& screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height) + (*screen.insets ? " insets " : "") +
           screen.insets;
}

// The script lines that bring a run to a station, and the name of the station's dump.
struct Station {
    std::string steps;
    std::string name;
};

// The stations of one run: the title with its Play button, a game in play, the pause menu, each
// sub-panel of the statistics panel, the lose and final-score screens, and the rate prompt of the
// fresh game after them, before and after a star is chosen.
const std::vector<Station> kEveryPanel{
    {"until-scene 1\nwait 6\n", "title"},
    {"tap playBtn\nuntil-scene 2\nwait 1\n", "play"},
    {"tap TogglePauseMenu\nwait 0.6\n", "pause"},
    {"tap TogglePauseMenu\nwait 0.6\ntap ToggleStatContainer\nwait 0.6\n", "stat0"},
    {"tap DisplayStatContainer(1)\nwait 0.4\n", "stat1"},
    {"tap DisplayStatContainer(2)\nwait 0.4\n", "stat2"},
    {"tap ToggleStatContainer\nwait 0.6\n" + e2e::records::kLastMove + "wait 3\n", "lost"},
    {"tap ShowFinalScore\nwait 2.5\n", "final"},
    {"tap NewGame(false)\nuntil-scene 1\nwait 4.5\ntap playBtn\nuntil-scene 2\nwait 1.5\n", "rate"},
    {"tap ChoseStarRating(4)\nframes 2\n", "rated"},
};
// A first launch goes from the title straight on to the tutorial's first step.
const std::vector<Station> kTutorial{{"until-scene 2\nwait 2\n", "tutorial"}};

Json EveryPanelPrefs() {
    Json prefs = e2e::records::PrefsWithTheRatePromptDue();
    prefs["currentGame"] = e2e::records::kOneMoveFromTheEnd;
    return prefs;
}
const Json kTutorialPrefs{{"music", 0}};

std::string DumpName(const Station& station, std::size_t screen) { return station.name + "-" + std::to_string(screen) + ".json"; }

std::vector<std::string> Options(const LayoutScreen& screen, const std::string& lang) {
    std::vector<std::string> options{"--screen", std::to_string(screen.width) + "x" + std::to_string(screen.height),
                                     "--lang", lang};
    if (*screen.insets) options.insert(options.end(), {"--safe-insets", screen.insets});
    return options;
}

std::string TurnTo(const LayoutScreen& screen) {
    return "resize " + std::to_string(screen.width) + " " + std::to_string(screen.height) + " " +
           (*screen.insets ? screen.insets : "0/0/0/0") + "\n";
}

// A run started on the first screen: at each station it turns to each screen in turn, one frame
// each, dumping it there, and back to the first.
std::string ThroughEveryScreen(const std::vector<Station>& stations) {
    std::string script;
    for (const Station& station : stations) {
        script += station.steps;
        for (std::size_t i = 0; i < kScreens.size(); ++i) script += TurnTo(kScreens[i]) + "dump " + DumpName(station, i) + "\n";
        script += TurnTo(kScreens.front());
    }
    return script;
}

// A run started on screen `index` that keeps the time of ThroughEveryScreen: each dump comes as
// many frames after its station as the turning run's dump of that screen.
std::string StartedOn(std::size_t index, const std::vector<Station>& stations) {
    std::string script;
    for (const Station& station : stations)
        script += station.steps + "frames " + std::to_string(index + 1) + "\ndump " + DumpName(station, index) +
                  "\nframes " + std::to_string(kScreens.size() - index) + "\n";
    return script;
}

struct Box {
    double left, bottom, width, height;
};
Box BoxOf(const Json& rect) { return {rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>()}; }

// What lies outside the safe area in one dump, one line per object; empty when all is inside.
// Backdrops that cover the whole screen are meant to reach under the margins; a confetti piece
// falls off the screen by design.
std::string OutsideTheSafeArea(const Json& dump) {
    if (!dump.is_object() || !dump.contains("objects")) return "no dump\n";
    const Box safe = BoxOf(dump["safeArea"]);
    const double screenW = dump["screen"][0].get<double>();
    const double screenH = dump["screen"][1].get<double>();
    constexpr double kSlack = 1.5;  // pixels: rounding of sizes and the whole-pixel edges of pictures
    std::string faults;
    for (const Json& object : dump["objects"]) {
        const Box r = BoxOf(object["rect"]);
        const std::string name = object.value("name", "");
        if (r.width >= screenW - kSlack && r.height >= screenH - kSlack) continue;
        if (!(r.width > 0) || !(r.height > 0) || name == "confettiTemplate") continue;
        if (r.left < safe.left - kSlack || r.bottom < safe.bottom - kSlack ||
            r.left + r.width > safe.left + safe.width + kSlack || r.bottom + r.height > safe.bottom + safe.height + kSlack)
            faults += "  " + name + " " + object["rect"].dump() + "\n";
    }
    return faults;
}

class LayoutFit : public testing::TestWithParam<std::string> {
protected:
    // Runs the stations through every screen in this language and checks each dump.
    void ExpectInsideOnEveryScreen(const Json& prefs, const std::vector<Station>& stations) {
        RunFolder folder;
        folder.WritePrefs(prefs);
        const RunResult run = folder.Run(ThroughEveryScreen(stations), Options(kScreens.front(), GetParam()));
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        for (const Station& station : stations)
            for (std::size_t i = 0; i < kScreens.size(); ++i)
                EXPECT_EQ(OutsideTheSafeArea(run.ReadDump(DumpName(station, i))), "")
                    << station.name << " at " << ScreenName(kScreens[i]);
    }
};

TEST_P(LayoutFit, EveryPanelLiesInsideTheSafeArea) { ExpectInsideOnEveryScreen(EveryPanelPrefs(), kEveryPanel); }

TEST_P(LayoutFit, TheTutorialLiesInsideTheSafeArea) { ExpectInsideOnEveryScreen(kTutorialPrefs, kTutorial); }

std::string LanguageName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutFit, testing::ValuesIn(kLanguages), LanguageName);

// What the checks above stand on: a screen the game was turned to shows, object for object, what a
// game started on that screen shows at the same moment of the same run.
TEST(LayoutFitRuns, AScreenTurnedToIsLaidOutAsOneStartedOnIt) {
    for (const auto& [prefs, stations] : {std::pair{EveryPanelPrefs(), kEveryPanel}, std::pair{kTutorialPrefs, kTutorial}}) {
        RunFolder turning;
        turning.WritePrefs(prefs);
        const RunResult turned = turning.Run(ThroughEveryScreen(stations), Options(kScreens.front(), "en"));
        ASSERT_EQ(turned.exitStatus, 0) << turned.stderrText;
        for (std::size_t i = 0; i < kScreens.size(); ++i) {
            RunFolder folder;
            folder.WritePrefs(prefs);
            const RunResult started = folder.Run(StartedOn(i, stations), Options(kScreens[i], "en"));
            ASSERT_EQ(started.exitStatus, 0) << started.stderrText;
            for (const Station& station : stations)
                EXPECT_EQ(e2e::ReadFile(turned.dir / DumpName(station, i)), e2e::ReadFile(started.dir / DumpName(station, i)))
                    << station.name << " at " << ScreenName(kScreens[i]);
        }
    }
}

}  // namespace
