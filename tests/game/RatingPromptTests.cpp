/*
 * Drives the rating prompt in the running game scene, from the count of fresh games that opens it
 * to the address a confirmed rating opens. A test fills the store first and then starts the scene,
 * because the choice to show the prompt shows up as soon as the scene has started. Buttons are
 * pressed by invoking their handlers by name, and the results are read from the store, the star
 * pictures and the trace of opened addresses. The store outlives the scene, so one test can play a
 * row of fresh games on the same count.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "RatingManager.h"
#include "platform/TraceCapture.h"

namespace {
class RatingPromptTest : public GameSceneTest {
protected:
    // A fresh game (no saved game) on a store that has counted `calls` fresh games already.
    RatingManager& StartFreshGame(int calls) {
        // A saved game would be resumed, and resumed games are not counted.
        PrefsStore::DeleteKey("currentGame");
        // A negative number leaves the key absent, which stands for a player who has never been
        // counted.
        if (calls >= 0) PrefsStore::SetInt("ratecalls", calls);
        StartGame();
        return Prompt();
    }

    // Ends the scene and starts the game scene again, as the restart button leads back to it.
    RatingManager& NextFreshGame() {
        // Only the scene ends here. The store is kept, so the count and a "hasrated" mark carry
        // over to the next game.
        SceneHost::Shutdown();
        PrefsStore::DeleteKey("currentGame");
        StartGame();
        return Prompt();
    }

    // Looks the prompt up anew on each call, since NextFreshGame ends the scene that an earlier
    // reference belongs to.
    static RatingManager& Prompt() {
        SceneObject* container = SceneManager::active().Find("container");
        EXPECT_NE(container, nullptr);
        return *container->GetComponent<RatingManager>();
    }

    // Keeps the order of starImgs, so a comparison shows which stars are filled and not just how
    // many.
    static std::vector<std::string> StarPictures(const RatingManager& rating) {
        std::vector<std::string> out;
        for (const Image* star : rating.starImgs) out.push_back(star->picture);
        return out;
    }

    static std::vector<std::string> OpenedUrls(const TraceCapture& trace) {
        std::vector<std::string> out;
        for (const Json& e : trace.events("open-url")) out.push_back(e.value("url", ""));
        return out;
    }
};

TEST_F(RatingPromptTest, TheTenthFreshGameOpensThePromptAndRestartsTheCount) {
    struct Case {
        int storedBefore;  // -1: no "ratecalls" yet
        int storedAfter;
        bool shown;
    };
    // The game being started is counted too: 8 stored becomes 9 and shows nothing, 9 stored makes
    // ten, so the prompt opens and 0 is stored. The 15 shows that a count already past ten opens
    // it as well.
    for (const Case& c : {Case{-1, 1, false}, Case{0, 1, false}, Case{8, 9, false}, Case{9, 0, true}, Case{15, 0, true}}) {
        Restart();
        PrepareStore();
        RatingManager& rating = StartFreshGame(c.storedBefore);
        EXPECT_EQ(PrefsStore::GetInt("ratecalls", -1), c.storedAfter) << c.storedBefore;
        EXPECT_EQ(rating.isActive(), c.shown) << c.storedBefore;
        // One second outlasts the 0.3 s pause of the deal, so a pause still in force is the
        // prompt's own.
        RunSeconds(1);
        EXPECT_EQ(static_cast<bool>(gm_->gamePaused), c.shown) << c.storedBefore << ": the prompt keeps the game paused after the deal";
    }
}

TEST_F(RatingPromptTest, AResumedGameAndARatedPlayerAreNotCounted) {
    PrepareStore(SavedGameOf(12, kEmptyBoard, {1, 2, 3}));
    // With 9 stored, a single game counted by mistake would open the prompt and turn the count to
    // 0.
    PrefsStore::SetInt("ratecalls", 9);
    StartGame();
    EXPECT_EQ(PrefsStore::GetInt("ratecalls"), 9) << "a resumed game";
    EXPECT_FALSE(Prompt().isActive());

    for (const char* mark : {"yes", ""}) {
        Restart();
        PrepareStore();
        PrefsStore::SetString("hasrated", mark);
        RatingManager& rating = StartFreshGame(9);
        EXPECT_EQ(PrefsStore::GetInt("ratecalls"), 9) << "hasrated \"" << mark << "\"";
        EXPECT_FALSE(rating.isActive()) << "hasrated \"" << mark << "\"";
    }
}

TEST_F(RatingPromptTest, ThePanelSlidesInFromTheRightOverADarkeningBackdrop) {
    PrepareStore();
    RatingManager& rating = StartFreshGame(9);
    EXPECT_FALSE(rating.rateBtn->activeSelf()) << "no star chosen yet";
    EXPECT_GT(rating.body->rect().anchoredPosition.x, 500);
    // About half of the way in: the backdrop ends at an alpha of 0.5, so near 0.25 is expected
    // here, and the body is still to the right of its place.
    RunSeconds(0.25f);
    const float halfway = rating.body->rect().anchoredPosition.x;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 600);
    EXPECT_GT(rating.blackBG->color.get().a, 0.2f);
    EXPECT_LT(rating.blackBG->color.get().a, 0.3f);
    // Now 0.55 s after the start. The end values are compared exactly, so the movement must finish
    // on them and not merely close to them.
    RunSeconds(0.3f);
    EXPECT_EQ(rating.body->rect().anchoredPosition.x, 0);
    EXPECT_EQ(rating.body->rect().anchoredPosition.y, 0);
    EXPECT_EQ(rating.blackBG->color.get().a, 0.5f);
}

TEST_F(RatingPromptTest, FiveStarsConfirmedMarkThePlayerAndOpenTheReviewPage) {
    PrepareStore();
    TraceCapture trace;
    RatingManager& rating = StartFreshGame(9);
    // Lets the panel finish sliding in before the stars are used.
    RunSeconds(0.6f);
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ChoseStarRating(3)"));
    EXPECT_TRUE(rating.rateBtn->activeSelf());
    EXPECT_EQ(StarPictures(rating), (std::vector<std::string>{rating.fullStar, rating.fullStar, rating.fullStar,
                                                              rating.emptyStar, rating.emptyStar}));
    // A later choice replaces the earlier one: three filled stars become five, and no page opens
    // before the confirmation.
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ChoseStarRating(5)"));
    EXPECT_EQ(StarPictures(rating), std::vector<std::string>(5, rating.fullStar));
    EXPECT_TRUE(OpenedUrls(trace).empty());

    ASSERT_TRUE(SceneManager::active().InvokeHandler("ConfirmRating"));
    EXPECT_FALSE(rating.isActive());
    EXPECT_FALSE(gm_->gamePaused);
    EXPECT_EQ(PrefsStore::GetString("hasrated"), "yes");
    EXPECT_EQ(OpenedUrls(trace), std::vector<std::string>{Settings::reviewPageUrl()});

    // The count went to 0 when the prompt opened. A rated player's next game leaves it there,
    // where a counted one would make it 1.
    NextFreshGame();
    EXPECT_FALSE(Prompt().isActive());
    EXPECT_EQ(PrefsStore::GetInt("ratecalls"), 0) << "no longer counted";
}

TEST_F(RatingPromptTest, FewerStarsOnlyCloseThePromptUntilTenFreshGamesLater) {
    PrepareStore();
    TraceCapture trace;
    RatingManager& rating = StartFreshGame(9);
    RunSeconds(0.6f);
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ChoseStarRating(5)"));
    // The last choice decides, so lowering five stars to four must neither mark the player nor
    // open the page.
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ChoseStarRating(4)"));
    ASSERT_TRUE(SceneManager::active().InvokeHandler("ConfirmRating"));
    EXPECT_FALSE(rating.isActive());
    EXPECT_FALSE(gm_->gamePaused);
    EXPECT_FALSE(PrefsStore::HasKey("hasrated"));
    EXPECT_TRUE(OpenedUrls(trace).empty());

    // Counting starts again from 0: these nine games bring it to 9, and the tenth opens the
    // prompt.
    for (int game = 1; game <= 9; ++game) EXPECT_FALSE(NextFreshGame().isActive()) << "fresh game " << game;
    RatingManager& again = NextFreshGame();
    EXPECT_TRUE(again.isActive());
    EXPECT_FALSE(again.rateBtn->activeSelf()) << "each prompt opens with no star chosen";
    EXPECT_EQ(again.given_rating, 0);
}

TEST_F(RatingPromptTest, ThePrivacyLinkOpensItsPageAndLeavesThePlayAlone) {
    PrepareStore();
    TraceCapture trace;
    StartGame();
    // The deal's pause is over by now, so a paused game below could only come from the link.
    RunSeconds(0.5f);
    ASSERT_TRUE(SceneManager::active().InvokeHandler("PrivacyPolicy"));
    EXPECT_EQ(OpenedUrls(trace), std::vector<std::string>{Settings::privacyPageUrl()});
    EXPECT_FALSE(gm_->gamePaused);
}

// The tests above compare opened addresses with these same functions and would accept any text;
// this one pins the parts that the addresses must contain.
TEST(RatingSettings, TheTwoPagesAreTheStoresReviewPageAndTheMakersPrivacyPage) {
    const std::string review = Settings::reviewPageUrl();
    EXPECT_NE(review.find("/store/apps/details?"), std::string::npos) << review;
    EXPECT_NE(review.find("id="), std::string::npos) << review;
    EXPECT_NE(review.find("showAllReviews=true"), std::string::npos) << review;
    EXPECT_TRUE(Settings::privacyPageUrl().ends_with("/privacy.php")) << Settings::privacyPageUrl();
}
}  // namespace
