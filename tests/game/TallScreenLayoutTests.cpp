// On a phone taller than the design the board is narrower than the room between the header and the
// hand: it moves down into that room instead of leaving a wide empty band above the hand.

#include "GameSceneFixture.h"

namespace {
struct Band {
    float bottom, top;
};
Band BandOf(const SceneObject& object) {
    const Vec2 low = object.rect().pivot * object.size() * -1;
    return {object.LocalToScreen(low).y, object.LocalToScreen(low + object.size()).y};
}
}  // namespace

TEST_F(GameSceneTest, OnATallPhoneTheBoardMovesDownIntoTheRoomAboveTheHand) {
    struct Case {
        int width, height;
        bool moves;  // a 9:16 screen is the design: its full-size board stays under the header
    };
    for (const Case c : {Case{1080, 1920, false}, Case{1080, 2520, true}, Case{1440, 3200, true}}) {
        Restart();
        Screen::SetSize(c.width, c.height);
        PrepareStore();
        GameManager& gm = StartGame();
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        const Band header = BandOf(*SceneManager::active().Find("topPanel"));
        const Band board = BandOf(*gm.board);
        const Band hand = BandOf(*SceneManager::active().Find("bottomContainer"));
        const float above = header.bottom - board.top;
        const float below = board.bottom - hand.top;
        if (!c.moves) {
            EXPECT_EQ(gm.board->rect().anchoredPosition.y, 106) << where;
            continue;
        }
        EXPECT_LT(gm.board->rect().anchoredPosition.y, 106) << where << ": lower than the design puts it";
        // As low as a piece lifted from the top of its slot allows: held there, it is still under the
        // board's bottom edge, by the 10 units kept for rounding.
        EXPECT_NEAR(below, GameManager::kLiftAboveFinger.y + 10, 0.01f) << where;
        EXPECT_GT(above, 60) << where << ": the room is shared with the header's side";
    }
}
