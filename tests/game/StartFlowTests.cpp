// The start of the application: the boot scene, the title scene's two paths (straight into the
// tutorial, or the title animation and the Play button) and the way into the game scene.

#include "GameSceneFixture.h"
#include "DeviceLanguageEngine.h"
#include "LocalClockEngine.h"
#include "StartScene.h"

namespace {

// Follows the application from its launch to the game by loading a scene list, running frames and
// asking which scene index is active. The boot opens index 1 on a timer and the title opens index
// 2. On the title the store decides the path: without PrepareStore the tutorial is still due and
// the game opens at once, with it the animation plays and the Play button has to be tapped. Timed
// steps are checked shortly before and shortly after they are due.
class StartFlowTest : public GameSceneTest {
protected:
    // The title scene first, so that its index-2 load is the game scene as in the shipped list.
    StartScene& StartTitle() {
        // The title therefore runs at index 0, which the tests below read as "still on the title";
        // the entry at index 1 just keeps the game at index 2.
        SceneManager::SetSceneList({"startscene", "startscene", "game"});
        SceneHost::LoadFirstScene();
        RunFrames(1);
        SceneObject* holder = SceneManager::active().Find("title");
        StartScene* title = holder ? holder->GetComponent<StartScene>() : nullptr;
        EXPECT_NE(title, nullptr);
        return *title;
    }
    // Asks for the state in the hierarchy, so an object that is itself active under a hidden
    // parent counts as not shown.
    static bool Shown(const SceneObject* object) { return object && !object->destroyed() && object->activeInHierarchy(); }
    // Goes through press and release at the object's place on the screen instead of calling the
    // button, so a tap on a hidden button tests that it does not answer.
    void TapAt(const SceneObject& object) {
        const Vec2 pixels = UiSpace::ToPixels(object.ScreenPosition());
        Press(pixels);
        Release(pixels);
    }
};

TEST_F(StartFlowTest, TheBootSetsTheFrameRateStartsTheBridgeAndOpensTheTitleAfterTwoAndAHalfSeconds) {
    PrepareStore();
    SceneManager::SetSceneList({"boot", "startscene", "game"});
    SceneHost::LoadFirstScene();
    RunFrames(1);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_TRUE(Session().host.isInitialized);
    // Stops just short of the 2.5 s the boot waits; the next 0.1 s carries the clock past it.
    RunSeconds(2.45f);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 0);
    RunSeconds(0.1f);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 1);
}

TEST_F(StartFlowTest, TheBootLoadsTheBestsOfTheDayWeekAndMonthTheApplicationStartsIn) {
    PrepareStore();
    PrefsStore::SetString("scores", R"({"alltime":"90","daily":{"score":"40","date":"2026-12-18"},)"
                                    R"("weekly":{"score":"60","date":"50"},"monthly":{"score":"70","date":"12"}})");
    // One second before midnight, and set before the boot scene loads, because the bests are
    // checked right after loading. The stored day and month match this date, while the stored week
    // 50 has passed, so only the weekly best falls to 0.
    LocalClock::SetStart({2026, 12, 18, 23, 59, 59});
    SceneManager::SetSceneList({"boot", "startscene", "game"});
    SceneHost::LoadFirstScene();
    const ScoreManager& book = Session().scores;
    EXPECT_EQ(book.bestAllTimeScore, 90);
    EXPECT_EQ(book.bestDailyScore, 40);
    EXPECT_EQ(book.bestWeeklyScore, 0) << "week 50 is over";
    EXPECT_EQ(book.bestMonthlyScore, 70);
    // Long enough to pass both midnight, one second in, and the boot's 2.5 s, so a book that
    // followed the clock would now show another day.
    RunSeconds(3);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 1);
    EXPECT_EQ(book.today, "2026-12-18") << "the periods stay those of the start";
    EXPECT_EQ(book.bestDailyScore, 40);
}

TEST_F(StartFlowTest, BeforeTheTutorialTheTitleShowsOnlyTheLoadingTextAndOpensTheGame) {
    StartScene& title = StartTitle();
    bool menuSeen = false;
    // Allows the title three frames at most. The index is tested before each look at the title's
    // members, because they belong to a scene that is gone once the game has opened.
    for (int i = 0; i < 3 && SceneHost::activeSceneIndex() == 0; ++i) {
        EXPECT_TRUE(Shown(title.loadingText));
        menuSeen = menuSeen || Shown(title.menuContainer) || Shown(title.playBtn);
        RunFrames(1);
    }
    EXPECT_FALSE(menuSeen);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 2);
    RunFrames(1);
    EXPECT_TRUE(SceneManager::active().Find("GameManager")->GetComponent<GameManager>()->game.isOnTutorial);
}

TEST_F(StartFlowTest, AfterTheTutorialTheTitlePlaysItsAnimationAndThePlayButtonOpensTheGame) {
    PrepareStore();
    StartScene& title = StartTitle();
    // Brackets the 2 s mark: about 1.95 s here, about 2.05 s after the next run.
    RunSeconds(1.95f);
    EXPECT_FALSE(Shown(title.menuContainer));
    EXPECT_TRUE(Shown(title.loadingText));
    RunSeconds(0.1f);
    EXPECT_TRUE(Shown(title.menuContainer)) << "the menu 2 s after the scene's start";
    EXPECT_FALSE(Shown(title.loadingText));
    EXPECT_FALSE(Shown(title.zeltoText)) << "the title waits half a second more";

    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(title.zeltoText));
    EXPECT_TRUE(Shown(title.finger));
    EXPECT_LT(title.puzzleText->rect().anchoredPosition.x, -300) << "the words slide in from the sides";
    EXPECT_GT(title.zeltoText->rect().anchoredPosition.x, 300);
    // These references turn false once their objects are destroyed, which lets the checks further
    // down ask about them; a plain pointer would dangle by then.
    const Ref<SceneObject> finger = title.finger->ref();
    const Ref<SceneObject> bloc = title.blocs.front()->ref();
    const Ref<SceneObject> fingerBloc = title.fingerBlocs.front()->ref();

    // The Play button does not answer before the title sequence shows it.
    TapAt(*title.playBtn);
    // Brings the time since the start to about 3.85 s, with the button still hidden. The following
    // second ends at about 4.85 s, when the words, the button and the fading must all be finished.
    RunSeconds(1.3f);
    EXPECT_FALSE(Shown(title.playBtn));
    EXPECT_EQ(title.finger->rect().anchoredPosition, (Vec2{0, -50})) << "the finger has laid its piece";
    RunSeconds(1.0f);
    EXPECT_TRUE(Shown(title.playBtn));
    EXPECT_EQ(title.playBtn->rect().scale, (Vec2{1, 1}));
    EXPECT_EQ(title.puzzleText->rect().anchoredPosition.x, -10);
    EXPECT_EQ(title.zeltoText->rect().anchoredPosition.x, 0);
    EXPECT_FALSE(finger) << "the finger has faded away";
    EXPECT_FALSE(bloc) << "the board's blocks have gone";
    EXPECT_FALSE(fingerBloc);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 0) << "the early tap did nothing";

    TapAt(*title.playBtn);
    EXPECT_TRUE(Shown(title.loadingText));
    EXPECT_FALSE(Shown(title.menuContainer));
    // Ends a tenth of a second before the 1.5 s are up; the next 0.15 s goes just past them.
    RunSeconds(1.4f);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 0);
    RunSeconds(0.15f);
    EXPECT_EQ(SceneHost::activeSceneIndex(), 2) << "the game 1.5 s after the tap";
}

}  // namespace

// The loading text reads in the device's script, so the title draws it (and its other labels) in
// the font of the device's language; a Thai or Japanese device must not see empty boxes.
TEST_F(StartFlowTest, TheTitleDrawsItsTextsInTheDeviceLanguagesFont) {
    struct Case {
        const char* tag;
        const char* text;
        const char* font;
    };
    const Case cases[] = {
        {"ja", "読み込み中。。。", "fonts/NotoSansCJKjp-Bold.otf"},
        {"th", "กำลังโหลด ...", "fonts/NotoSansThai-Bold.ttf"},
        {"zh-TW", "加載請稍候...", "fonts/NotoSansCJKtc-Bold.otf"},
        {"en", "Loading...", "fonts/NotoSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        Restart();
        // Set after Restart has made a fresh session and before the title loads, since the texts
        // and fonts are checked after the scene's first frame.
        DeviceLocale::Override(c.tag);
        // Puts the tutorial in the past, so the title stays up while its labels are read instead
        // of going on to the game.
        PrepareStore();
        StartScene& title = StartTitle();
        ASSERT_NE(title.loadingText->text(), nullptr);
        EXPECT_EQ(title.loadingText->text()->text(), c.text) << c.tag;
        EXPECT_EQ(title.loadingText->text()->font(), c.font) << c.tag;
        EXPECT_EQ(SceneManager::active().Find("zeltoText")->text()->font(), c.font) << c.tag;
    }
}
