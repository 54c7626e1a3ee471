// Every scene and panel, settled, on the screens the game is laid out for, in every language, with
// and without a phone's unsafe margins: every shown object that is not a full-screen backdrop lies
// inside the safe area, as the driver's dump places it on the screen.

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
    const char* size;
    const char* insets;  // top/bottom/left/right, or empty for the whole screen
};

// 3:4 (tablet), 9:16, 9:21 and a 9:20 phone, bare and with a notch, rounded corners and a gesture
// bar; and a 9:16 phone whose deep status bar and gesture bar leave less height than a panel's.
const LayoutScreen kScreens[] = {
    {"1536x2048", ""}, {"1080x1920", ""}, {"1080x2520", ""}, {"1440x3200", ""},
    {"1536x2048", "60/40/40/40"}, {"1080x1920", "90/80/40/40"}, {"1080x2520", "120/80/40/40"}, {"1440x3200", "150/100/40/40"},
    {"1080x1920", "150/140/0/0"},
};

// The stations of one run: the title with its Play button, a game in play, the pause menu, each
// sub-panel of the statistics panel, the lose and final-score screens, and the rate prompt of the
// fresh game after them, before and after a star is chosen.
const std::string kEveryPanel =
    "until-scene 1\nwait 6\ndump title.json\n"
    "tap playBtn\nuntil-scene 2\nwait 1\ndump play.json\n"
    "tap TogglePauseMenu\nwait 0.6\ndump pause.json\ntap TogglePauseMenu\nwait 0.6\n"
    "tap ToggleStatContainer\nwait 0.6\ndump stat0.json\n"
    "tap DisplayStatContainer(1)\nwait 0.4\ndump stat1.json\n"
    "tap DisplayStatContainer(2)\nwait 0.4\ndump stat2.json\n"
    "tap ToggleStatContainer\nwait 0.6\n" +
    e2e::records::kLastMove + "wait 3\ndump lost.json\ntap ShowFinalScore\nwait 2.5\ndump final.json\n"
    "tap NewGame(false)\nuntil-scene 1\nwait 4.5\ntap playBtn\nuntil-scene 2\nwait 1.5\ndump rate.json\n"
    "tap ChoseStarRating(4)\nframes 2\ndump rated.json\n";
const char* const kEveryPanelDumps[] = {"title.json", "play.json", "pause.json", "stat0.json", "stat1.json",
                                        "stat2.json", "lost.json", "final.json", "rate.json",  "rated.json"};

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

class LayoutFit : public testing::TestWithParam<LayoutScreen> {
protected:
    std::vector<std::string> Options(const std::string& lang) const {
        std::vector<std::string> options{"--screen", GetParam().size, "--lang", lang};
        if (*GetParam().insets) options.insert(options.end(), {"--safe-insets", GetParam().insets});
        return options;
    }
    // Runs `script` in every language and checks each named dump.
    template <class Dumps>
    void ExpectInsideInEveryLanguage(const Json& prefs, const std::string& script, const Dumps& dumps) {
        for (const std::string& lang : kLanguages) {
            RunFolder folder;
            folder.WritePrefs(prefs);
            const RunResult run = folder.Run(script, Options(lang));
            ASSERT_EQ(run.exitStatus, 0) << lang << ": " << run.stderrText;
            for (const char* file : dumps)
                EXPECT_EQ(OutsideTheSafeArea(run.ReadDump(file)), "") << lang << " " << file << " at " << GetParam().size
                                                                      << " insets " << GetParam().insets;
        }
    }
};

TEST_P(LayoutFit, EveryPanelLiesInsideTheSafeArea) {
    Json prefs = e2e::records::PrefsWithTheRatePromptDue();
    prefs["currentGame"] = e2e::records::kOneMoveFromTheEnd;
    ExpectInsideInEveryLanguage(prefs, kEveryPanel, kEveryPanelDumps);
}

TEST_P(LayoutFit, TheTutorialLiesInsideTheSafeArea) {
    const char* const dumps[] = {"tutorial.json"};
    ExpectInsideInEveryLanguage(Json{{"music", 0}}, "until-scene 2\nwait 2\ndump tutorial.json\n", dumps);
}

std::string ScreenName(const testing::TestParamInfo<LayoutScreen>& info) {
    std::string name = std::string(info.param.size) + (*info.param.insets ? "_insets" : "") + std::to_string(info.index);
    for (char& c : name)
        if (c == 'x') c = '_';
    return "s" + name;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutFit, testing::ValuesIn(kScreens), ScreenName);

}  // namespace
