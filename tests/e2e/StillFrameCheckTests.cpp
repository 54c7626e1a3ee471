// Whole runs of the game through the headless driver with --check-still-frames: every frame that
// a window would skip as still (no change counted, no shown rectangle moved) is worked out all the
// same and held against the last one worked out, and a difference ends the run with status 3. The
// runs go where a change the engine fails to count would leave a stale screen: panels, the back
// key, a resize and the application's pause in many different frames of clears, confetti and the
// praise banner; whole games to the lose screen and through the rate prompt; the tutorial; other
// languages and their fonts.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameRecords.h"
#include "e2e/Harness.h"
#include "game/BoardModel.h"
#include "platform/JsonText.h"

namespace {
using e2e::RunFolder;
using e2e::RunResult;
using namespace e2e::records;
using testplay::BoardModel;
using testplay::Placement;

// A small screen keeps the labels' pictures small; what the check compares is the same at any size.
const std::vector<std::string> kChecked{"--check-still-frames", "--screen", "360x640", "--seed", "11", "--now",
                                        "2026-12-18T10:00:00"};
// A wider screen of the same height, as a split screen or a tablet's side by side reports it.
const std::string kWider = "resize 480 640\n";
const std::string kBack = "resize 360 640\n";

// How many still frames the run checked, from the line it logs as it quits; -1 without one.
long long StillFramesChecked(const RunResult& run) {
    for (const Json& line : run.Events("log")) {
        long long still = 0;
        long long frames = 0;
        if (std::sscanf(line.value("text", "").c_str(), "still frames checked: %lld of %lld", &still, &frames) == 2)
            return still;
    }
    return -1;
}

// A run ended normally, having checked at least `atLeast` still frames: one that met few proves little.
void ExpectChecked(const RunResult& run, long long atLeast, const std::string& what) {
    EXPECT_EQ(run.exitStatus, 0) << what << ": " << run.stderrText;
    EXPECT_GE(StillFramesChecked(run), atLeast) << what << ": " << run.stderrText;
}

// Something the player or the phone does some frames into what a move set going, undone a few
// frames later: the kinds in turn, at offsets that sweep the frames of a clear's animation.
std::string Interruption(int i) {
    const std::string into = "frames " + std::to_string(i * 7 % 43) + "\n";
    const std::string later = "frames " + std::to_string(1 + i * 5 % 11) + "\n";
    switch (i % 4) {
        case 0: return into + "back\n" + later + "back\n";  // the pause menu, by the back key
        // The statistics panel, its second page once it is open, closed by the back key.
        case 1: return into + "tap ToggleStatContainer\n" + later + "wait 0.4\ntap DisplayStatContainer(1)\n" + later + "back\n";
        case 2: return into + kWider + later + kBack;
        default: return into + "pause-app\n" + later + "resume-app\n";
    }
}

bool Shown(const Json& state, const std::string& name) {
    for (const Json& object : state["objects"])
        if (object.value("name", "") == name) return true;
    return false;
}

std::string DumpAndAwait(int part) {
    return "dump state-" + std::to_string(part) + ".json\nawait part-" + std::to_string(part + 1) + ".txt\n";
}

// Plays whole games through the driver's `await`, as the crash soak's planner does: each part
// ends with a dump of the state and waits for the next part, written from that dump.
class PlannedRun {
public:
    PlannedRun(const RunFolder& folder, const std::string& start)
        : dir_(folder.path()),
          run_(std::async(std::launch::async,
                          [&folder, start] { return folder.Run(start + DumpAndAwait(0), kChecked, 240); })) {}

    // The state dumped at the end of part `part`; a discarded value when the run ended first.
    Json State(int part) {
        const std::filesystem::path path = dir_ / ("state-" + std::to_string(part) + ".json");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            // A dump is one line: whole once its newline is there.
            const std::string text = e2e::ReadFile(path);
            if (!text.empty() && text.back() == '\n') return ParseJsonText(text);
            if (run_.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) break;
        }
        return Json(Json::value_t::discarded);
    }

    // Part `part`, renamed into place whole so that the waiting game never reads half of it.
    void Write(int part, const std::string& text) const {
        const std::filesystem::path path = dir_ / ("part-" + std::to_string(part) + ".txt");
        std::ofstream(path.string() + ".tmp", std::ios::binary) << text;
        std::filesystem::rename(path.string() + ".tmp", path);
    }

    RunResult Result() { return run_.get(); }

private:
    std::filesystem::path dir_;
    std::future<RunResult> run_;
};

BoardModel ModelOf(const Json& state) {
    BoardGrid grid{};
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            grid[x][y] = state["grid"][static_cast<std::size_t>(y)][static_cast<std::size_t>(x)].get<int>();
    return BoardModel(grid);
}

const PieceShape& Shape(int id) { return PieceGenerator::Catalogue()[static_cast<std::size_t>(id)]; }

// The first placement that clears the most lines, or, once `clearing` is over, the fewest: a game
// long enough for many clears, then one that fills the board and ends.
Placement Choose(const BoardModel& model, const std::array<int, 3>& hand, bool clearing, int& lines) {
    const std::vector<Placement> placements = model.Placements(hand);
    Placement chosen = placements.front();
    lines = -1;
    for (const Placement& p : placements) {
        const int cleared = model.LinesCleared(Shape(hand[static_cast<std::size_t>(p.slot)]), p.x, p.y);
        if (lines < 0 || (clearing ? cleared > lines : cleared < lines)) {
            chosen = p;
            lines = cleared;
        }
    }
    return chosen;
}

// Two whole games, each to its lose screen, the second under the rate prompt; the bests of the day,
// week, month and all time passed one by one open the praise banner. After every clear, and every
// other move besides, an interruption comes some frames into what the move set going.
TEST(StillFrameCheck, HoldsOverWholeGamesInterruptedInTheirAnimations) {
    RunFolder folder;
    Json prefs = PrefsWith("");
    prefs["scores"] = R"({"alltime":"150","daily":{"score":"8","date":"2026-12-18"},"weekly":{"score":"30","date":"51"},)"
                      R"("monthly":{"score":"70","date":"12"}})";
    prefs["ratecalls"] = 8;  // the second fresh game is the tenth since the last prompt
    folder.WritePrefs(prefs);
    // The pause menu's switches first, which change nothing but their icons' pictures.
    const std::string switches = "tap TogglePauseMenu\nwait 0.4\ntap ToggleSound\nframes 3\ntap ToggleMusic\nframes 2\n"
                                 "tap ToggleSound\ntap ToggleMusic\ntap TogglePauseMenu\nwait 0.6\n";
    PlannedRun run(folder, kToTheGame + "wait 0.5\n" + switches);

    // The lose screen arriving under the back key and a resize, its final score, the restart.
    const std::string loseScreen = "frames 5\nback\nframes 9\n" + kWider + "frames 4\n" + kBack +
                                   "wait 2.6\ntap ShowFinalScore\nframes 11\nback\nwait 0.8\n";
    // The phone's language changed while the game ran: the second game shows it, in its own font.
    const std::string restart = "language ru\ntap restartBtn\n" + kToTheGame + "wait 0.6\nback\nframes 3\n" +
                                "tap ChoseStarRating(4)\ntap rateBtn\nwait 0.5\n" + switches;
    const int clearingMoves[2] = {45, 15};
    int games = 0;
    int moves = 0;
    int clears = 0;
    int interruptions = 0;
    std::string scoreTitles[2];
    for (int part = 0; part < 400; ++part) {
        const Json state = run.State(part);
        ASSERT_TRUE(state.is_object()) << "no state after part " << part << ": " << run.Result().stderrText;
        scoreTitles[games] = state["texts"].value("currentScoreTitle", "");
        std::string next;
        if (state.value("gameEnded", false)) {
            ++games;
            moves = 0;
            // The statistics panel opened as the game was lost; over the lose screen only its own
            // button closes it.
            if (Shown(state, "ToggleStatContainer")) next = "tap ToggleStatContainer\nwait 0.6\n";
            if (games == 2) {
                run.Write(part + 1, next + loseScreen + "quit\n");
                break;
            }
            next += loseScreen + restart;
        } else if (state.value("gamePaused", false)) {
            // A panel that a press soon after its opening did not close yet: closed now.
            next = "back\nwait 0.6\n";
        } else {
            const std::array<int, 3> hand{state["box"][0].get<int>(), state["box"][1].get<int>(), state["box"][2].get<int>()};
            const BoardModel model = ModelOf(state);
            int lines = 0;
            const Placement p = Choose(model, hand, moves < clearingMoves[games], lines);
            const PieceShape& shape = Shape(hand[static_cast<std::size_t>(p.slot)]);
            next = "drag " + std::to_string(p.slot) + " " + std::to_string(p.x + BoardModel::Blocks(shape).front().x) + " " +
                   std::to_string(p.y) + "\n";
            clears += lines > 0;
            if (lines > 0 || moves % 2 == 1) next += Interruption(interruptions++);
            next += "wait 0.6\n";
            ++moves;
        }
        run.Write(part + 1, next + DumpAndAwait(part + 1));
    }
    const RunResult result = run.Result();
    EXPECT_EQ(games, 2);
    EXPECT_EQ(scoreTitles[0], "Score");
    EXPECT_NE(scoreTitles[1], scoreTitles[0]) << "the second game in the new language";
    EXPECT_GE(clears, 8);
    EXPECT_GE(interruptions, 30);
    ExpectChecked(result, 2000, "two whole games");
    const Json stored = Json::parse(result.prefs ? result.prefs->value("scores", "") : "", nullptr, false);
    EXPECT_GT(std::stoi(stored.is_object() ? stored.value("alltime", "0") : "0"), 150)
        << "the first game passed every best, the all-time one last";
}

// The busiest moment of the game: six lines at once, their blocks' flights, the confetti and the
// banner of a new all-time best. One kind of interruption comes again and again through its
// animation, at gaps that sweep its frames, each kind in another language and so another font.
TEST(StillFrameCheck, HoldsThroughASixLineClearInterruptedEveryFewFrames) {
    struct Case {
        const char* what;
        std::string open;
        std::string close;
        const char* lang;
    };
    const Case cases[] = {
        {"the pause menu by the back key", "back\n", "back\n", "en"},
        {"the statistics panel", "tap ToggleStatContainer\n", "back\n", "fr"},
        {"a resize", kWider, kBack, "zh-Hant"},
        {"the application paused", "pause-app\n", "resume-app\n", "ru"},
    };
    // Columns and rows 3 to 5 full but for the square between them, and a 3 x 3 square in the hand.
    std::vector<std::string> rows(10, "...222....");
    for (int row = 3; row < 6; ++row) rows[static_cast<std::size_t>(row)] = "222...2222";
    const Json prefs = [&] {
        Json p = PrefsWith(Record(100, rows, "[17,4,4]"));
        p["scores"] = R"({"alltime":"150"})";
        return p;
    }();
    for (const Case& c : cases) {
        RunFolder folder;
        folder.WritePrefs(prefs);
        std::string script = kToTheGame + "wait 1\ndrag 0 3 3\n";
        // The animation is over 5.6 s (336 frames) after the drop.
        for (int i = 0, frames = 0; frames < 360; ++i) {
            const int into = i % 9;
            const int held = 1 + i * 4 % 7;
            script += "frames " + std::to_string(into) + "\n" + c.open + "frames " + std::to_string(held) + "\n" + c.close;
            frames += into + held + 2;
        }
        script += "wait 3\ndump after.json\n";
        std::vector<std::string> options = kChecked;
        options.insert(options.end(), {"--lang", c.lang});
        const RunResult run = folder.Run(script, options);
        ExpectChecked(run, 100, c.what);
        const Json after = run.ReadDump("after.json");
        EXPECT_EQ(after.value("score", 0), 320) << c.what << ": six lines cleared at once";
    }
}

// A first launch: the tutorial's five moves under the back key and a resize, its star burst and
// the board's fade, then the title and a game.
TEST(StillFrameCheck, HoldsThroughTheTutorial) {
    RunFolder folder;
    const RunResult run = folder.Run("until-scene 2\nwait 0.4\n"
                                     "drag 1 3 4\nframes 3\nback\nframes 30\nback\nwait 2.4\n"
                                     "drag 1 4 6\nframes 9\n" + kWider + "frames 2\n" + kBack + "wait 2.4\n"
                                     "drag 1 7 0\n"  // refused: step 3 wants the left piece
                                     "drag 0 7 0\nframes 1\nback\nframes 30\nback\nwait 0.4\n"
                                     "drag 1 5 0\nwait 0.4\n"
                                     "drag 2 5 3\nframes 12\nback\nframes 30\n" + kWider + "frames 60\n" + kBack +
                                     "until-scene 1\nframes 20\n" + kWider + "wait 4.1\ntap playBtn\nuntil-scene 2\nwait 0.5\n"
                                     "dump game.json\n",
                                     kChecked);
    ExpectChecked(run, 300, "the tutorial");
    const Json game = run.ReadDump("game.json");
    EXPECT_TRUE(game.is_object() && !game.value("isOnTutorial", true)) << game;
    ASSERT_TRUE(run.prefs);
    EXPECT_EQ(run.prefs->value("tutorial", 0), 1) << "the tutorial was played to its end";
}
}  // namespace
