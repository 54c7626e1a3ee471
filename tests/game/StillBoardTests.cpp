// What the game does while the player looks at a still board must leave the window nothing to work
// out: no change noted, no shown rectangle set anew, even to the value it had. A window then spends
// its frame on the events and the game's own updates only.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "DrawTarget.h"
#include "game/GameSceneFixture.h"

namespace {
class StillBoardTest : public GameSceneTest {};

TEST_F(StillBoardTest, AStillBoardIsNotWorkedOutAgain) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> reach;
    };
    const Case cases[] = {
        {"the board after the deal", [](GameManager&) {}},
        {"the pause menu open over it", [](GameManager& gm) { gm.TogglePauseMenu(); }},
    };
    for (const Case& c : cases) {
        Restart();
        PrepareStore();
        GameManager& gm = StartGame();
        RunSeconds(1);
        c.reach(gm);
        RunSeconds(1);
        std::string error;
        auto target = DrawTarget::Offscreen(Screen::width(), Screen::height(), error);
        ASSERT_NE(target, nullptr) << error;
        EXPECT_TRUE(target->DrawIfChanged()) << c.what << ": the first frame";
        const std::uint64_t workedOut = target->framesWorkedOut();
        for (int frame = 0; frame < 120; ++frame) {
            RunFrames(1);
            EXPECT_FALSE(target->DrawIfChanged()) << c.what << ", frame " << frame;
        }
        EXPECT_EQ(target->framesWorkedOut(), workedOut) << c.what;
    }
}
}  // namespace
