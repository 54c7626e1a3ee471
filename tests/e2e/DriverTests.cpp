#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;

// A scene without components: known rectangles, a faded quarter, labels and a hidden panel.
std::string PlainContent() { return std::string(ZELTO_SOURCE_DIR) + "/tests/e2e/fixtures/plain"; }

std::vector<std::string> PlainOptions() { return {"--content-dir", PlainContent(), "--screen", "90x160"}; }

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* image, int x, int yFromTop) {
    Uint32 pixel = 0;
    const auto* row = static_cast<const Uint8*>(image->pixels) + yFromTop * image->pitch;
    std::memcpy(&pixel, row + x * image->format->BytesPerPixel, image->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, image->format, &r, &g, &b);
    return {r, g, b};
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(Driver, BadScriptLinesStopTheRunBeforeAnyFrame) {
    struct Case {
        std::string script;
        std::string where;  // FILE:LINE: prefix expected on stderr
        std::string says;
    };
    const std::vector<Case> cases{
        {"frames 1\n\n# fine so far\njump 3\n", "script.txt:4: ", "unknown command 'jump'"},
        {"wait soon\n", "script.txt:1: ", "bad arguments, expected: wait SECONDS"},
        {"frames 1\ndrag 0 1\n", "script.txt:2: ", "bad arguments, expected: drag SLOT COL ROW"},
    };
    for (const Case& c : cases) {
        RunFolder folder;
        RunResult run = folder.Run(c.script, PlainOptions());
        EXPECT_EQ(run.exitStatus, 2) << c.script;
        EXPECT_NE(run.stderrText.find(c.where + c.says), std::string::npos) << c.script << " -> " << run.stderrText;
        EXPECT_TRUE(run.Events("scene").empty()) << "frames ran before the script was checked";
        EXPECT_FALSE(run.prefs) << "a failed script must not flush";
    }
}

// Script files that cannot be a script: the run stops with a clear line, never hangs or exits 0.
TEST(Driver, ScriptsThatAreNoFilesOrTooLargeStopTheRun) {
    for (const char* path : {".", "/dev/zero", "no-such-script.txt"}) {
        RunFolder folder;
        RunResult run = folder.Run("", {"--script", path}, 30);
        EXPECT_EQ(run.exitStatus, 2) << path;
        EXPECT_NE(run.stderrText.find(std::string(path) + ":0: cannot read the script"), std::string::npos)
            << path << " -> " << run.stderrText;
    }
}

TEST(Driver, CommandsThatCannotGoOnStopTheRunAtTheirLine) {
    struct Case {
        bool plain;  // the fixture scene, else the real game
        std::string script;
        std::string says;  // the whole stderr line
    };
    const std::vector<Case> cases{
        {true, "frames 1\ntap nothingHere\n", "script.txt:2: tap: no shown object named 'nothingHere'"},
        {true, "frames 1\ntap hiddenButton\n", "script.txt:2: tap: no shown object named 'hiddenButton'"},
        {true, "drag 0 0 0\n", "script.txt:1: drag: no game is running"},
        {true, "until-scene 1\n", "script.txt:1: scene 1 not reached within 30 s (active scene: 0)"},
        {true, "screenshot no-such-folder/shot.png\n", "script.txt:1: screenshot: cannot write 'no-such-folder/shot.png'"},
        {true, "dump no-such-folder/state.json\n", "script.txt:1: dump: cannot write 'no-such-folder/state.json'"},
        // The first tutorial move leaves the left slot empty.
        {false, "until-scene 2\nwait 1\ndrag 0 3 4\n", "script.txt:3: drag: slot 0 cannot be dragged to cell 3 4"},
    };
    for (const Case& c : cases) {
        RunFolder folder;
        RunResult run = folder.Run(c.script, c.plain ? PlainOptions() : std::vector<std::string>{});
        EXPECT_EQ(run.exitStatus, 2) << c.script;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << c.script << " -> " << run.stderrText;
        EXPECT_FALSE(run.prefs) << c.script << ": a failed script must not flush";
    }
}

TEST(Driver, TapPressesTheMiddleOfTheRectangle) {
    // The button's pivot lies outside its rectangle: a press at the pivot would miss it. Nothing
    // handles the button, which the frame host reports in the log.
    RunFolder folder;
    RunResult run = folder.Run("frames 1\ntap offCentre\n", PlainOptions());
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    bool pressed = false;
    for (const Json& line : run.Events("log"))
        pressed = pressed || line.value("text", "").find("Probe(1)") != std::string::npos;
    EXPECT_TRUE(pressed) << run.traceText;
}

TEST(Driver, TapFindsAButtonByItsNameOrByTheCallItIsBoundTo) {
    // The title's Play button is the object playBtn, bound to StartGame: either spelling presses it.
    for (const char* name : {"playBtn", "StartGame"}) {
        RunFolder folder;
        folder.WritePrefs(e2e::records::PrefsWith(""));
        RunResult run = folder.Run("until-scene 1\nwait 4.1\ntap " + std::string(name) + "\nuntil-scene 2\n",
                                   {"--score-server", "http://127.0.0.1:9"});
        EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.stderrText;
    }
    // A button whose object is named otherwise is found by its call.
    RunFolder folder;
    RunResult run = folder.Run("frames 1\ntap Probe(1)\n", PlainOptions());
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    bool pressed = false;
    for (const Json& line : run.Events("log"))
        pressed = pressed || line.value("text", "") == "button \"offCentre\": no handler \"Probe(1)\"";
    EXPECT_TRUE(pressed) << run.traceText;
}

TEST(Driver, AfterAResizeADragLandsThePieceOnTheCellUnderThePointer) {
    // The game starts on a narrow 900 x 2000 screen (a board of 410 units) and is turned to
    // 1920 x 1080: the surface is then 1777.8 x 1000 units at 1.08 pixels a unit, the board 500
    // wide at y = 106 (cells of 50) and the middle slot's zone centred at (0, -397.5). The square's
    // first block sits at (-25, 25) in its piece; to land it on cell (1, 8), at (-175, -69) on the
    // surface, the finger goes 160 units lower still: (-150, -254), pixel (798, 265.7).
    RunFolder folder;
    folder.WritePrefs(e2e::records::PrefsWith(e2e::records::Record(0, e2e::records::kEmpty, "[4,18,4]")));
    RunResult run = folder.Run(e2e::records::kToTheGame + "screenshot narrow.png\n" +
                                   "resize 1920 1080\n"
                                   "down 960 110.7\nmove 900 200\nmove 798 265.7\nmove 798 265.7\nup\n"
                                   "frames 1\ndump laid.json\nscreenshot turned.png\n",
                               {"--score-server", "http://127.0.0.1:9", "--screen", "900x2000"});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json laid = run.ReadDump("laid.json");
    EXPECT_EQ(laid["score"], 5) << laid.dump();
    EXPECT_EQ(laid["box"], Json::parse("[4,-1,4]"));
    const Json& rows = laid["grid"];  // rows top first
    for (auto [col, row] : {std::pair<std::size_t, std::size_t>{1, 8}, {2, 8}, {1, 9}, {2, 9}}) EXPECT_EQ(rows[row][col], 1) << col << ", " << row;
    // The picture has the new size too: the PNG header's width and height.
    const std::string png = e2e::ReadFile(run.dir / "turned.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(BigEndian32(png, 16), 1920u);
    EXPECT_EQ(BigEndian32(png, 20), 1080u);
}

TEST(Driver, ScreenshotDrawsTheSceneUpright) {
    RunFolder folder;
    RunResult run = folder.Run("frames 1\nscreenshot shot.png\n", PlainOptions());
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    std::string png = e2e::ReadFile(run.dir / "shot.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), 90u);
    EXPECT_EQ(BigEndian32(png, 20), 160u);

    SDL_Surface* image = IMG_Load((run.dir / "shot.png").c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    ASSERT_EQ(SDL_LockSurface(image), 0);
    // The red quarter is anchored to the top half in UI space, where y grows upwards.
    Rgb topLeft = PixelAt(image, 10, 10);
    EXPECT_GT(topLeft.r, 240);
    EXPECT_LT(topLeft.b, 15);
    Rgb bottomLeft = PixelAt(image, 10, 150);
    EXPECT_LT(bottomLeft.r, 15);
    EXPECT_GT(bottomLeft.b, 240);
    // White at half the group's alpha over blue.
    Rgb bottomRight = PixelAt(image, 80, 150);
    EXPECT_NEAR(bottomRight.r, 128, 6);
    EXPECT_NEAR(bottomRight.g, 128, 6);
    EXPECT_GT(bottomRight.b, 240);
    // The green bar is turned counter-clockwise: it rises to the right.
    auto green = [&](int x, int y) {
        Rgb p = PixelAt(image, x, y);
        return p.g > 200 && p.r < 60 && p.b < 60;
    };
    EXPECT_TRUE(green(45, 80));
    EXPECT_TRUE(green(65, 60));
    EXPECT_TRUE(green(25, 100));
    EXPECT_FALSE(green(25, 60));
    EXPECT_FALSE(green(65, 100));
    // The yellow label sits in its rectangle: 150..350 UI units above the centre, rows 24..56 here.
    int yellow = 0;
    int outside = 0;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            Rgb p = PixelAt(image, x, y);
            if (p.r > 200 && p.g > 200 && p.b < 80) (y >= 24 && y <= 56 ? yellow : outside)++;
        }
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(outside, 0);
}

TEST(Driver, DumpHoldsTheSceneTheShownTextsAndWhereEveryDrawnObjectIs) {
    RunFolder folder;
    RunResult run = folder.Run("frames 2\ndump state.json\n", PlainOptions());
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    std::string text = e2e::ReadFile(run.dir / "state.json");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // 90 x 160 pixels, 0.16 a unit. The bar turned by 45 degrees covers the box around its corners;
    // the second "title" is too narrow for its text; the objects under a fade at 0 and the hidden
    // panel are not drawn, so they are not listed.
    EXPECT_EQ(text,
              "{\"scene\":0,\"texts\":{\"title\":\"HELLO\"},\"screen\":[90,160],\"safeArea\":[0.0,0.0,90.0,160.0],"
              "\"objects\":[{\"name\":\"Canvas\",\"rect\":[0.0,0.0,90.0,160.0]},"
              "{\"name\":\"topLeft\",\"rect\":[0.0,80.0,45.0,80.0]},"
              "{\"name\":\"halfFaded\",\"rect\":[45.0,0.0,45.0,80.0]},"
              "{\"name\":\"whiteFill\",\"rect\":[45.0,0.0,45.0,80.0]},"
              "{\"name\":\"tiltedBar\",\"rect\":[8.8,43.8,72.4,72.4]},"
              "{\"name\":\"title\",\"rect\":[5.0,104.0,80.0,32.0],\"shrunk\":false},"
              "{\"name\":\"title\",\"rect\":[37.0,24.0,16.0,16.0],\"shrunk\":true},"
              "{\"name\":\"offCentre\",\"rect\":[13.0,48.0,16.0,16.0],\"button\":\"Probe(1)\"}]}\n");
}

TEST(Driver, SameSeedAndScriptGiveTheSameTrace) {
    const std::string script = "until-scene 1\nuntil-scene 2\nwait 1\ndump end.json\n";
    const std::vector<std::string> options{"--seed", "7", "--now", "2025-06-15T12:00:00"};
    RunFolder first;
    RunFolder second;
    RunResult a = first.Run(script, options);
    RunResult b = second.Run(script, options);
    ASSERT_EQ(a.exitStatus, 0) << a.stderrText;
    ASSERT_EQ(b.exitStatus, 0) << b.stderrText;
    ASSERT_FALSE(a.traceText.empty());
    EXPECT_EQ(a.traceText, b.traceText);

    std::vector<int> scenes;
    for (const Json& ev : a.Events("scene")) scenes.push_back(ev.value("index", -1));
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.ReadDump("end.json").value("scene", -1), 2);
}

// A planner that reads each dump before it writes the next lines (the crash soak's) plays its
// script in one game: `await` holds the game, running no frame, until the next part appears, so
// the game is the one the finished script plays from one file.
TEST(Driver, AScriptWrittenAsItPlaysPlaysAsTheWholeFile) {
    const std::string before = "until-scene 1\nuntil-scene 2\nwait 1\ndump first.json\n";
    const std::string after = "wait 2\ndump second.json\n";
    const std::vector<std::string> options{"--seed", "7", "--now", "2025-06-15T12:00:00"};
    RunFolder whole;
    const RunResult one = whole.Run(before + after, options);
    ASSERT_EQ(one.exitStatus, 0) << one.stderrText;

    RunFolder parted;
    // Written while the game waits for it, renamed into place whole as the planner does.
    std::thread planner([&] {
        const std::filesystem::path first = parted.path() / "first.json";
        for (int i = 0; i < 60000 && !std::filesystem::exists(first); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        WriteText(parted.path() / "part-1.tmp", after);
        std::filesystem::rename(parted.path() / "part-1.tmp", parted.path() / "part-1.txt");
    });
    const RunResult split = parted.Run(before + "await part-1.txt\n", options);
    planner.join();
    ASSERT_EQ(split.exitStatus, 0) << split.stderrText;
    ASSERT_FALSE(one.Events("prefs-flush").empty());
    EXPECT_EQ(split.traceText, one.traceText);
    for (const char* dump : {"first.json", "second.json"})
        EXPECT_EQ(e2e::ReadFile(split.dir / dump), e2e::ReadFile(one.dir / dump)) << dump;

    // A line of a part that cannot go on is reported at its own file and line, after what ran before.
    RunFolder failing;
    WriteText(failing.path() / "part-1.txt", "frames 1\njump 3\n");
    const RunResult bad = failing.Run("until-scene 1\nawait part-1.txt\nframes 1\n");
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.stderrText.find("part-1.txt:2: unknown command 'jump'"), std::string::npos) << bad.stderrText;
    EXPECT_EQ(bad.Events("scene").size(), 2u) << "the boot scene and the title ran before the part";
}

TEST(Driver, KillLeavesPrefsUnwrittenWhileQuitAndPauseWriteThem) {
    // A first run's game scene stores the music switch, so there is something to write.
    const std::string reachGame = "until-scene 2\nwait 0.5\n";
    RunFolder killed;
    RunResult kill = killed.Run(reachGame + "kill\n");
    ASSERT_EQ(kill.exitStatus, 0) << kill.stderrText;
    EXPECT_TRUE(kill.Events("prefs-flush").empty());
    EXPECT_FALSE(kill.prefs);

    RunFolder quitted;
    RunResult quit = quitted.Run(reachGame + "quit\n");
    ASSERT_EQ(quit.exitStatus, 0) << quit.stderrText;
    EXPECT_FALSE(quit.Events("prefs-flush").empty());
    ASSERT_TRUE(quit.prefs);
    EXPECT_TRUE(quit.prefs->contains("music")) << quit.prefs->dump();

    // A paused phone app may be killed straight away: the pause returns with the save on disk.
    RunFolder paused;
    RunResult pause = paused.Run(reachGame + "pause-app\nkill\n");
    ASSERT_EQ(pause.exitStatus, 0) << pause.stderrText;
    EXPECT_FALSE(pause.Events("prefs-flush").empty());
    ASSERT_TRUE(pause.prefs);
    EXPECT_TRUE(pause.prefs->contains("music")) << pause.prefs->dump();
}
}  // namespace

// A game that cannot start says why, naming what is missing, and exits with 1 before any frame:
// a content folder that is not there, a scene file that is empty or not JSON, a data folder that
// cannot be made.
TEST(Driver, AGameThatCannotStartSaysWhyAndExitsWithOne) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string says;
    };
    RunFolder content;
    std::filesystem::create_directories(content.path() / "scenes");
    for (const char* scene : {"boot", "startscene"}) WriteText(content.path() / "scenes" / (std::string(scene) + ".json"), "{}");
    const std::string broken = content.path().string();
    std::vector<Case> cases{
        {"no content folder", {"--content-dir", "/nonexistent-zelto"}, "/nonexistent-zelto/scenes/boot.json"},
        {"no game scene", {"--content-dir", broken}, broken + "/scenes/game.json"},
    };
    for (const auto& [text, says] : {std::pair{"", "is empty"}, {"{\"objects\": [", "is not a JSON object"}}) {
        RunFolder folder;
        std::filesystem::create_directories(folder.path() / "content" / "scenes");
        for (const char* scene : {"boot", "startscene"})
            WriteText(folder.path() / "content" / "scenes" / (std::string(scene) + ".json"), "{}");
        WriteText(folder.path() / "content" / "scenes" / "game.json", text);
        RunResult run = folder.Run("frames 1\n", {"--content-dir", (folder.path() / "content").string()});
        EXPECT_EQ(run.exitStatus, 1) << says;
        EXPECT_NE(run.stderrText.find("game.json " + std::string(says)), std::string::npos) << run.stderrText;
        EXPECT_TRUE(run.Events("scene").empty());
    }
    RunFolder aFile;
    WriteText(aFile.path() / "notAFolder", "x");
    cases.push_back({"a data folder under a file", {"--data-dir", (aFile.path() / "notAFolder" / "data").string()},
                     "cannot keep the game's data"});
    for (const Case& c : cases) {
        RunFolder folder;
        RunResult run = folder.Run("frames 1\n", c.options);
        EXPECT_EQ(run.exitStatus, 1) << c.what;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << c.what << " -> " << run.stderrText;
        EXPECT_TRUE(run.Events("scene").empty()) << c.what;
    }
}

// Without a display a window run has nowhere to show the game: it says so and exits with 1.
TEST(Driver, AWindowWithoutADisplayIsAnError) {
    RunFolder folder;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
                                std::string(ZELTO_BINARY) + " --data-dir " + (folder.path() / "data").string() +
                                " --quit-after-first-frame 2>" + (folder.path() / "err").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(e2e::ReadFile(folder.path() / "err").find("no display"), std::string::npos);
}
