// The wood look is put on by the scene controllers when they are created: the scenes' own data
// give the dressed objects no wood at all, so anything the theme misses shows as a plain white
// rectangle, and these tests name it.

#include <span>

#include "GameSceneFixture.h"
#include "StartScene.h"

namespace {
SceneObject& Named(const char* name) {
    SceneObject* object = SceneManager::active().Find(name);
    EXPECT_NE(object, nullptr) << name;
    static SceneObject missing;
    return object ? *object : missing;
}

std::string PictureOn(const char* name) {
    SceneObject& object = Named(name);
    return object.image() ? object.image()->picture.get() : "<no image>";
}

Color ImageColourOn(const char* name) {
    SceneObject& object = Named(name);
    return object.image() ? object.image()->color.get() : Color{-1, -1, -1, -1};
}

Color TextColourOn(const char* name) {
    SceneObject& object = Named(name);
    return object.text() ? object.text()->color() : Color{-1, -1, -1, -1};
}

struct Dressed {
    const char* object;
    const char* picture;  // the scene's name for the wood picture it wears
};

void ExpectDressed(const Scene& scene, std::span<const Dressed> dressed) {
    for (const Dressed& d : dressed) {
        EXPECT_FALSE(scene.picture(d.picture).empty()) << d.picture;
        EXPECT_EQ(PictureOn(d.object), scene.picture(d.picture)) << d.object;
    }
}
}  // namespace

TEST_F(GameSceneTest, TheGameSceneIsDressedInWoodWhenItIsCreated) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, 4, 4}));
    GameManager& gm = StartGame();
    const Scene& scene = SceneManager::active();

    const Dressed dressed[] = {
        {"mainCanvas", "woodyBG"},  {"box0", "bg4"},          {"box1", "bg4"},         {"box2", "bg4"},
        {"board", "bg3"},           {"boardFrame", "woodyBorder"}, {"pauseHole", "woodyHole"},
        {"statHole", "woodyHole"},  {"topPanel", "woodyPanel"}, {"tutorialPanel", "woodyPanel"},
        {"lostContainer", "bg3"},   {"restartBtn", "woodyCircle"}, {"ToggleSound", "woodyCircle"},
        {"ToggleMusic", "woodyCircle"}, {"NewGame(true)", "woodyCircle"},
    };
    ExpectDressed(scene, dressed);
    EXPECT_EQ(ImageColourOn("board"), (Color{1, 1, 1, 1}));

    const Color wood = scene.color("woodyColor");
    for (const char* icon : {"pauseIcon", "statIcon"}) EXPECT_EQ(ImageColourOn(icon), wood) << icon;
    for (const char* text : {"bestScoreTitle", "bestScoreText", "currentScoreTitle", "currentScoreText"})
        EXPECT_EQ(TextColourOn(text), wood) << text;

    // The praise box is brown and its text in the wood colour, whatever the scene gave them.
    EXPECT_EQ(ImageColourOn("textPraiseContainer"), (Color{120.0f / 255, 65.0f / 255, 30.0f / 255, 1}));
    EXPECT_EQ(TextColourOn("textPraise"), wood);

    // Empty cells alternate between the first colour, nearly transparent, and the scene's second.
    const Color first = scene.color("baseColorCell0");
    const Color second = scene.color("baseColorCell1");
    ASSERT_NE(first.a, 0.08f) << "the scene must not already hold the theme's alpha";
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const Color expected = (x + y) % 2 == 0 ? first.withAlpha(0.08f) : second;
            EXPECT_EQ(gm.cellImgs[x][y]->color, expected) << x << "," << y;
        }
}

TEST_F(GameSceneTest, TheBoardFrameIsDrawnOverTheBoardAndItsBlocks) {
    PrepareStore(SavedGameOf(0, kEmptyBoard, {4, 4, 4}));
    GameManager& gm = StartGame();
    Drag(0, 0, 0);
    ASSERT_TRUE(gm.gridRect[0][0]) << "a block laid in the top-left corner";
    const SceneObject& board = Named("board");
    const SceneObject& frame = Named("boardFrame");
    ASSERT_EQ(frame.parent(), board.parent());
    EXPECT_GT(frame.siblingIndex(), board.siblingIndex()) << "drawn after the board and all it holds";
    // Centred on the board and larger on every side, so its rails cover the edge cells' corners.
    EXPECT_EQ(frame.ScreenPosition(), board.ScreenPosition());
    EXPECT_GT(frame.size().x, board.size().x);
    EXPECT_GT(frame.size().y, board.size().y);
}

TEST_F(GameSceneTest, TheTitleIsDressedInWoodWhenItIsCreated) {
    PrepareStore();
    SceneManager::SetSceneList({"startscene", "startscene", "game"});
    SceneHost::LoadFirstScene();
    const Scene& scene = SceneManager::active();
    EXPECT_TRUE(Named("woodyBG").activeSelf());
    EXPECT_FALSE(Named("nonWoodyBg").activeSelf());
    const Dressed dressed[] = {
        {"bloc0", "woodyBlock"},      {"bloc3", "woodyBlock"},      {"demoBlock0", "woodyBlock"},
        {"demoBlock2", "woodyBlock"}, {"fingerBloc0", "woodyBlock"}, {"fingerBloc2", "woodyBlock"},
        {"topPannel", "woodyPanel"},  {"playBtn", "woodyCircle"},
    };
    ExpectDressed(scene, dressed);
    const Color wood = scene.color("woodyColor");
    for (const char* text : {"puzzleText", "zeltoText", "loadingText"}) EXPECT_EQ(TextColourOn(text), wood) << text;
    EXPECT_EQ(ImageColourOn("playIcon"), wood);
}
