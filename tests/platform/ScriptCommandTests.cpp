/*
 * Checks how ParseScript turns script text into ScriptCommand records, or into a ScriptError that
 * names the line at fault. Accepted texts go through ParseOk, which reports a parse error and
 * hands back the commands, and the tests then compare the fields that matter for the op. Rejected
 * texts call ParseScript directly and compare the error's line and a part of its message. No
 * command is carried out, so no engine is started.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ScriptCommand.h"

namespace {
std::vector<ScriptCommand> ParseOk(const std::string& text) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    // A failed EXPECT does not leave the function, and a fatal ASSERT cannot be used where a value
    // is returned, so after an error the caller still gets whatever commands were read. That is
    // why callers check the size before they index.
    EXPECT_TRUE(ParseScript(text, commands, error)) << error.line << ": " << error.message;
    return commands;
}

TEST(ScriptCommand, ReadsEveryCommandWithItsLine) {
    auto c = ParseOk(
        "# start\n"
        "\n"
        "wait 2.5\n"
        "frames 3   # settle\n"
        "until-scene 2\r\n"
        "down 10 20.5\n"
        "move -4 8\n"
        "up\n"
        "cancel\n"
        "tap Play Button\n"
        "drag 1 4 9\n"
        "pause-app\n"
        "resume-app\n"
        "screenshot out/shot.png\n"
        "dump state.json\n"
        "quit\n"
        "  kill\n"
        "resize 1920 1080  # turned\n"
        "back\n"
        "resize 1080 2520 120/80/40/0\n"
        "await parts/next.txt  # written later\n"
        "language zh-Hant\n");
    // The text has 22 lines; the comment line and the empty one give no command, which leaves 20.
    // The check is fatal because the lines below index up to c[19].
    ASSERT_EQ(c.size(), 20u);
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[1].op, ScriptOp::Frames);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].op, ScriptOp::UntilScene);
    EXPECT_EQ(c[2].count, 2);
    EXPECT_EQ(c[3].op, ScriptOp::Down);
    EXPECT_EQ(c[3].point, (Vec2{10, 20.5f}));
    EXPECT_EQ(c[4].op, ScriptOp::Move);
    EXPECT_EQ(c[4].point, (Vec2{-4, 8}));
    EXPECT_EQ(c[5].op, ScriptOp::Up);
    EXPECT_EQ(c[6].op, ScriptOp::Cancel);
    EXPECT_EQ(c[7].op, ScriptOp::Tap);
    EXPECT_EQ(c[7].name, "Play Button");
    EXPECT_EQ(c[8].op, ScriptOp::Drag);
    EXPECT_EQ(c[8].slot, 1);
    EXPECT_EQ(c[8].col, 4);
    EXPECT_EQ(c[8].row, 9);
    EXPECT_EQ(c[9].op, ScriptOp::PauseApp);
    EXPECT_EQ(c[10].op, ScriptOp::ResumeApp);
    EXPECT_EQ(c[11].op, ScriptOp::Screenshot);
    EXPECT_EQ(c[11].name, "out/shot.png");
    EXPECT_EQ(c[12].op, ScriptOp::Dump);
    EXPECT_EQ(c[12].name, "state.json");
    EXPECT_EQ(c[13].op, ScriptOp::Quit);
    EXPECT_EQ(c[14].op, ScriptOp::Kill);
    EXPECT_EQ(c[14].line, 17);
    EXPECT_EQ(c[15].op, ScriptOp::Resize);
    EXPECT_EQ(c[15].width, 1920);
    EXPECT_EQ(c[15].height, 1080);
    EXPECT_FALSE(c[15].insets) << "a resize without margins keeps the safe area's own";
    EXPECT_EQ(c[16].op, ScriptOp::Back);
    EXPECT_EQ(c[17].op, ScriptOp::Resize);
    EXPECT_EQ(c[17].width, 1080);
    EXPECT_EQ(c[17].height, 2520);
    // Margins are written top/bottom/left/right. The test must stop here if they are absent, as
    // the next check reads through them.
    ASSERT_TRUE(c[17].insets);
    EXPECT_EQ((std::array{c[17].insets->top, c[17].insets->bottom, c[17].insets->left, c[17].insets->right}),
              (std::array{120, 80, 40, 0}));
    EXPECT_EQ(c[18].op, ScriptOp::Await);
    EXPECT_EQ(c[18].name, "parts/next.txt");
    EXPECT_EQ(c[19].op, ScriptOp::Language);
    EXPECT_EQ(c[19].name, "zh-Hant");
}

TEST(ScriptCommand, HostDataIsTheRestOfTheLine) {
    struct Case {
        std::string line;
        std::string object, handler, data;
    };
    // The spaces before the data and a closing carriage return are dropped, but a # and the spaces
    // inside or at the end of the data stay. Data may be missing, which gives an empty string and
    // no error.
    const std::vector<Case> cases{
        {"host AdManager OnInterstitialClosed", "AdManager", "OnInterstitialClosed", ""},
        {"host OrvoManager OnRewarded  {\"a\": \"# not a comment\"}\r", "OrvoManager", "OnRewarded",
         "{\"a\": \"# not a comment\"}"},
        {"host AdManager OnText two  spaced words ", "AdManager", "OnText", "two  spaced words "},
    };
    for (const Case& c : cases) {
        auto commands = ParseOk(c.line);
        ASSERT_EQ(commands.size(), 1u) << c.line;
        EXPECT_EQ(commands[0].op, ScriptOp::Host);
        EXPECT_EQ(commands[0].name, c.object);
        EXPECT_EQ(commands[0].handler, c.handler);
        EXPECT_EQ(commands[0].data, c.data) << c.line;
    }
}

TEST(ScriptCommand, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // The w after \xBF is no hex digit, so the escape ends there and the text starts with exactly
    // three mark bytes. A wait of 1000000 is still accepted, while 1000001 is refused in the next
    // test.
    auto c = ParseOk("\xEF\xBB\xBFwait 1000000\nframes 2\n");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_EQ(c[0].seconds, 1000000);
    EXPECT_EQ(c[1].line, 2);
}

TEST(ScriptCommand, RejectsBadLinesNamingTheLine) {
    struct Case {
        std::string text;
        int line;
        std::string fragment;
    };
    const std::vector<Case> cases{
        {"wait 1\nbogus 3\n", 2, "unknown command 'bogus'"},
        {"wait\n", 1, "wait SECONDS"},
        {"wait -1\n", 1, "wait SECONDS"},
        {"wait 1s\n", 1, "wait SECONDS"},
        {"wait 1e300\n", 1, "wait SECONDS"},  // would overflow the frame count into no frames at all
        {"wait 1000001\n", 1, "wait SECONDS"},
        {"frames 2.5\n", 1, "frames N"},
        {"frames -1\n", 1, "frames N"},
        {"\n\nuntil-scene\n", 3, "until-scene INDEX"},
        {"down 10\n", 1, "down X Y"},
        {"move 1 2 3\n", 1, "move X Y"},
        {"up 5 5\n", 1, "up"},
        {"tap # nothing\n", 1, "tap NAME"},
        {"drag 0 1\n", 1, "drag SLOT COL ROW"},
        {"drag 0 one 2\n", 1, "drag SLOT COL ROW"},
        {"host AdManager\n", 1, "host OBJECT HANDLER"},
        {"screenshot\n", 1, "screenshot FILE"},
        {"await  # of nothing\n", 1, "await FILE"},
        {"quit now\n", 1, "quit"},
        {"back twice\n", 1, "back"},
        {"resize 1080\n", 1, "resize W H"},
        {"resize 0 1920\n", 1, "resize W H"},
        {"resize 1080 -1\n", 1, "resize W H"},
        {"resize 1080.5 1920\n", 1, "resize W H"},
        {"resize 1 1000000\n", 1, "resize W H"},
        {"resize 16385 100\n", 1, "resize W H"},
        {"resize 1080 1920 90/80/40\n", 1, "resize W H [T/B/L/R]"},
        {"resize 1080 1920 90/80/40/-1\n", 1, "resize W H [T/B/L/R]"},
        {"resize 1080 1920 90/80/40/x\n", 1, "resize W H [T/B/L/R]"},
        {"resize 1080 1920 90/80/40/40 0/0/0/0\n", 1, "resize W H [T/B/L/R]"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        ScriptError error;
        EXPECT_FALSE(ParseScript(c.text, commands, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << c.text << " -> " << error.message;
    }
}
}  // namespace
