// Every scene and panel, settled, on the screens the game is laid out for, in every language, with
// and without a phone's unsafe margins: every shown object that is not a full-screen backdrop lies
// inside the safe area, as the driver's dump places it on the screen.
//
// One run a language visits the stations once and, at each, turns the screen to every size and
// margins in turn (the driver's resize, as a rotated phone reports both), dumping each: the game
// lays a screen it was turned to out as one it started on, which the last test holds it to.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"
#include "platform/JsonText.h"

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

// What the check reads of a dump: the screen's size, the safe area, and each drawn object's name and
// rectangle. A run leaves ninety dumps of a hundred-odd objects each, so they are read as they are
// scanned, without a value built for the rest (the texts, the board, the buttons).
struct DumpLayout {
    struct Object {
        std::string name;
        std::vector<double> rect;
    };
    std::vector<double> screen;
    std::vector<double> safeArea;
    std::vector<Object> objects;
    bool hasObjects = false;
};

class DumpLayoutReader final : public nlohmann::json_sax<Json> {
public:
    explicit DumpLayoutReader(DumpLayout& layout) : layout_(layout) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t value) override { return Number(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Number(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Number(value); }
    bool string(string_t& value) override {
        if (InAnObject() && objectMember_ == "name") layout_.objects.back().name = value;
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool key(string_t& key) override {
        if (open_ == 1) dumpMember_ = key;
        if (InAnObject()) objectMember_ = key;
        return true;
    }
    bool start_object(std::size_t) override {
        ++open_;
        if (InAnObject()) {
            layout_.objects.emplace_back();
            objectMember_.clear();
        }
        return true;
    }
    bool start_array(std::size_t) override {
        ++open_;
        if (open_ == 2 && dumpMember_ == "objects") layout_.hasObjects = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Inside one of the objects of "objects", not in a container of its own.
    bool InAnObject() const { return open_ == 3 && dumpMember_ == "objects"; }
    bool Number(double value) {
        if (open_ == 2 && dumpMember_ == "screen") layout_.screen.push_back(value);
        if (open_ == 2 && dumpMember_ == "safeArea") layout_.safeArea.push_back(value);
        if (open_ == 4 && dumpMember_ == "objects" && objectMember_ == "rect") layout_.objects.back().rect.push_back(value);
        return true;
    }
    bool Close() {
        --open_;
        return true;
    }

    DumpLayout& layout_;
    int open_ = 0;  // containers open around the value read
    std::string dumpMember_;
    std::string objectMember_;
};

// The layout of a dump the run wrote; nothing when it is missing or not JSON.
std::optional<DumpLayout> ReadLayout(const RunResult& run, const std::string& file) {
    const std::string text = e2e::ReadFile(run.dir / file);
    DumpLayout layout;
    DumpLayoutReader reader(layout);
    if (!ReadJsonText(text, reader)) return std::nullopt;
    return layout;
}

Box BoxOf(const std::vector<double>& rect) { return {rect[0], rect[1], rect[2], rect[3]}; }

std::string RectText(const std::vector<double>& rect) { return Json(rect).dump(); }

// What lies outside the safe area in one dump, one line per object; empty when all is inside.
// Backdrops that cover the whole screen are meant to reach under the margins; a confetti piece
// falls off the screen by design.
std::string OutsideTheSafeArea(const std::optional<DumpLayout>& dump) {
    if (!dump || !dump->hasObjects || dump->screen.size() != 2 || dump->safeArea.size() != 4) return "no dump\n";
    const Box safe = BoxOf(dump->safeArea);
    const double screenW = dump->screen[0];
    const double screenH = dump->screen[1];
    constexpr double kSlack = 1.5;  // pixels: rounding of sizes and the whole-pixel edges of pictures
    std::string faults;
    for (const DumpLayout::Object& object : dump->objects) {
        if (object.rect.size() != 4) {
            faults += "  " + object.name + " has no rectangle\n";
            continue;
        }
        const Box r = BoxOf(object.rect);
        if (r.width >= screenW - kSlack && r.height >= screenH - kSlack) continue;
        if (!(r.width > 0) || !(r.height > 0) || object.name == "confettiTemplate") continue;
        if (r.left < safe.left - kSlack || r.bottom < safe.bottom - kSlack ||
            r.left + r.width > safe.left + safe.width + kSlack || r.bottom + r.height > safe.bottom + safe.height + kSlack)
            faults += "  " + object.name + " " + RectText(object.rect) + "\n";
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
                EXPECT_EQ(OutsideTheSafeArea(ReadLayout(run, DumpName(station, i))), "")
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
