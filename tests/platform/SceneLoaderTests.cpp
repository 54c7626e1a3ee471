/*
 * Checks how a JSON scene file becomes a live tree of objects, what becomes of the parts of it
 * that are wrong, and which pictures can be read from it without starting the scene. The loading
 * tests write a file named level, start it as the only scene and inspect the active scene
 * afterwards. Where messages are counted, a TraceCapture is created before the load, because
 * faults in the file are logged while it is being read. Recorder is the component type that the
 * files can name, and its notes show the order in which components are created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component.h"
#include "EngineFixture.h"
#include "SceneLoader.h"
#include "TraceCapture.h"

namespace {
// Notes, when it is created, its object and whether the last object of the scene exists yet.
struct Recorder : Component {
    // Static because the loader creates the recorders through the registered factory, which leaves
    // the test no instance to hand a list to. The list therefore outlives each test.
    static inline std::vector<std::string> created;
    void OnCreate() override {
        // The object "block" comes last in kLevel, so finding it by name shows that the whole tree
        // was built before this call. If components were created while the tree was still growing,
        // "canvas" would be noted without the suffix.
        created.push_back(gameObject().name() + (SceneManager::active().Find("block") ? " (tree complete)" : ""));
    }
};

class SceneLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without this, notes from an earlier test in the same process would show up in the
        // comparison of the created list.
        Recorder::created.clear();
        // The factory has to be known before a scene loads, since the file names a component only
        // by text and an unknown name is logged and skipped.
        SceneManager::RegisterComponent("Recorder", [](SceneObject& o) { o.AddComponent<Recorder>(); });
    }

    Scene& Load(const std::string& json) {
        WriteScene("level", json);
        StartScenes({"level"});
        return SceneManager::active();
    }
};

// Keep "block" as the last object, because Recorder relies on it. The curve "broken" is wrong on
// purpose and yields the one message that the test of the authored data expects from loading.
const char* const kLevel = R"json({
  "curves": { "poof": [[0, 0, 0, 2], [1, 1, 0, 0]], "broken": "x" },
  "colors": { "woody": [0.5, 0.25, 0.125, 0.75], "opaque": [0.1, 0.2, 0.3] },
  "pictures": { "cube": "pictures/block.png" },
  "values": { "speed": 2.5, "names": ["a", "b"] },
  "objects": [
    { "name": "canvas", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": ["Recorder"], "cache": "self",
      "children": [
        { "name": "board", "pivot": [0, 1], "pos": [10, -20], "size": [300, 200], "scale": [2, 3], "rotation": 45,
          "image": { "picture": "pictures/board.png", "color": [1, 0, 0, 0.5] }, "fade": 0.5,
          "blocksTouches": true, "cache": "tree", "components": ["Recorder"] },
        { "name": "label", "button": "NewGame(true)", "cache": "none",
          "text": { "text": "Score", "color": [0, 0, 1, 1], "fontSize": 30, "align": "left", "font": "fonts/main.ttf",
                    "outlineColor": [1, 1, 0, 1], "outlineWidth": 2.5 } }
      ] },
    { "name": "templates", "active": false, "children": [ { "name": "block", "components": ["Recorder"] } ] }
  ]
})json";

TEST_F(SceneLoaderTest, BuildsTheTreeWithItsPartsAndComponents) {
    Scene& scene = Load(kLevel);
    EXPECT_EQ(scene.name(), "level");
    EXPECT_EQ(scene.index(), 0);
    ASSERT_EQ(scene.roots().size(), 2u);
    SceneObject& canvas = *scene.roots()[0];
    ASSERT_EQ(canvas.childCount(), 2u);
    // Anchors from 0 to 1 with a size of 0 stretch a root over the whole surface, so the size in
    // the file is an addition to the anchored span and not the final size.
    EXPECT_TRUE(Near(canvas.size(), UiSpace::size()));
    EXPECT_EQ(canvas.drawCache(), DrawCache::Self);

    SceneObject& board = canvas.child(0);
    EXPECT_EQ(board.name(), "board");
    EXPECT_EQ(board.rect().pivot, (Vec2{0, 1}));
    EXPECT_EQ(board.rect().anchoredPosition, (Vec2{10, -20}));
    EXPECT_EQ(board.rect().sizeDelta, (Vec2{300, 200}));
    EXPECT_EQ(board.rect().scale, (Vec2{2, 3}));
    EXPECT_EQ(board.rect().rotation, 45);
    ASSERT_TRUE(board.image());
    EXPECT_EQ(board.image()->picture, "pictures/board.png");
    EXPECT_EQ(board.image()->color, (Color{1, 0, 0, 0.5f}));
    ASSERT_TRUE(board.fade());
    EXPECT_EQ(board.fade()->alpha, 0.5f);
    EXPECT_TRUE(board.blocksTouches());
    EXPECT_EQ(board.drawCache(), DrawCache::Tree);
    // An object gets only the parts its entry in the file names: the board has no text, and the
    // label below has no image.
    EXPECT_EQ(board.text(), nullptr);
    EXPECT_NE(board.GetComponent<Recorder>(), nullptr);

    SceneObject& label = canvas.child(1);
    EXPECT_EQ(label.button(), "NewGame(true)");
    ASSERT_TRUE(label.text());
    EXPECT_EQ(label.text()->text(), "Score");
    EXPECT_EQ(label.text()->color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(label.text()->fontSize(), 30);
    EXPECT_EQ(label.text()->align(), TextAlign::Left);
    EXPECT_EQ(label.text()->font(), "fonts/main.ttf");
    EXPECT_EQ(label.text()->outlineColor(), (Color{1, 1, 0, 1}));
    EXPECT_EQ(label.text()->outlineWidth(), 2.5f);
    EXPECT_EQ(label.image(), nullptr);
    EXPECT_FALSE(label.blocksTouches());
    EXPECT_EQ(label.drawCache(), DrawCache::None);

    SceneObject* block = scene.Find("block");
    ASSERT_TRUE(block);
    // The block has no "active" member of its own. It is hidden through its parent "templates",
    // yet its component is still created.
    EXPECT_FALSE(block->activeInHierarchy());
    // Leaving "cache" out gives Inherit, which is distinct from the explicit "none" of the label.
    EXPECT_EQ(block->drawCache(), DrawCache::Inherit);
    // Components are created in tree order, once the whole tree exists; hidden ones too.
    EXPECT_EQ(Recorder::created, (std::vector<std::string>{"canvas (tree complete)", "board (tree complete)",
                                                           "block (tree complete)"}));
}

TEST_F(SceneLoaderTest, AuthoredDataIsFoundByNameAndMissingNamesGiveTheFallback) {
    TraceCapture trace;
    Scene& scene = Load(kLevel);
    // The expected value fits a cubic Hermite blend whose first key leaves with slope 2 and whose
    // second arrives with slope 0: halfway, the values 0 and 1 give 0.5 and the slope adds 0.125 *
    // 2 = 0.25.
    EXPECT_FLOAT_EQ(scene.curve("poof").Evaluate(0.5f), 0.75f);
    EXPECT_EQ(scene.color("woody"), (Color{0.5f, 0.25f, 0.125f, 0.75f}));
    // A colour of three numbers is opaque: its alpha becomes 1.
    EXPECT_EQ(scene.color("opaque"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(scene.picture("cube"), "pictures/block.png");
    EXPECT_EQ(scene.value("speed"), 2.5);
    EXPECT_EQ(scene.value("names")[1], "b");
    EXPECT_EQ(trace.logLines("scene level").size(), 1u);  // only the broken curve so far

    // A curve that could not be read behaves like one that does not exist: both return their input
    // here, so a caller still gets a usable progress from 0.3 to 0.3.
    EXPECT_FLOAT_EQ(scene.curve("broken").Evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(scene.curve("missing").Evaluate(0.3f), 0.3f);
    EXPECT_EQ(scene.color("missing"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(scene.picture("missing"), "");
    EXPECT_TRUE(scene.value("missing").is_null());
    // One message for each of the four lookups above: curve, colour, picture and value.
    EXPECT_EQ(trace.logLines("\"missing\"").size(), 4u);
    // Require finds the same object as Find but also logs a name that is not there, and it still
    // returns null, so the caller has to check.
    EXPECT_EQ(scene.Require("label"), scene.Find("label"));
    EXPECT_EQ(scene.Require("nobody"), nullptr);
    EXPECT_EQ(trace.logLines("\"nobody\"").size(), 1u);
}

// One faulty file. The field roots lists the names of the root objects that survive, and each text
// in logged must occur in exactly one message, so a text that fits two messages fails the case.
struct BadFileCase {
    const char* name;
    const char* json;  // nullptr: no file at all
    std::vector<std::string> roots;
    std::vector<std::string> logged;
};

// A fault costs only the smallest part around it. In the case "bad objects" the entry without a
// name and the number 5 are dropped, while "ok" survives with every one of its wrong members
// reported.
TEST_F(SceneLoaderTest, FaultsInTheFileAreLoggedAndLeftOut) {
    const BadFileCase cases[] = {
        {"no file", nullptr, {}, {"cannot read"}},
        {"not JSON", "{ \"objects\": [", {}, {"not a JSON object"}},
        {"not an object", "[1, 2]", {}, {"not a JSON object"}},
        {"objects not a list", R"({"objects": {"name": "a"}})", {}, {"\"objects\" is not a list"}},
        {"bad tables", R"({"curves": [1], "colors": {"c": "red"}, "values": 3, "pictures": {"p": 1}, "object": []})",
         {},
         {"\"curves\": not an object", "\"c\" is not a colour", "\"values\" is not an object", "\"p\" is not a text",
          "unknown member \"object\""}},
        {"bad objects",
         R"({"objects": [ {"pos": [1, 2]}, 5,
              {"name": "ok", "pos": "x", "size": [1], "scale": [1, "2"], "active": "yes", "fade": "half", "cache": true,
               "image": 3, "text": {"align": "middle", "fontSize": true}, "colour": 1,
               "components": ["Nope", 3], "children": {}} ]})",
         {"ok"},
         {"an object has no name", "an object is not a JSON object", "\"pos\" is not a pair of numbers",
          "\"size\" is not a pair of numbers", "\"scale\" is not a pair of numbers", "\"active\" is not true or false",
          "\"fade\" is not a number", "\"cache\" is not \"tree\", \"self\" or \"none\"", "\"image\" is not an object", "\"align\" is not", "\"fontSize\" is not a number",
          "unknown member \"colour\"", "unknown component type \"Nope\"", "a component type is not a text",
          "\"children\" is not a list"}},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run within one test, so the scene of the case before has to go before the same
        // name is loaded again.
        SceneHost::Shutdown();
        // A null pointer must not reach the string parameter, so the case without a file writes an
        // empty one and removes it on the next line.
        content_.Write("scenes/level.json", c.json ? c.json : "");
        if (!c.json) std::filesystem::remove(content_.path() / "scenes/level.json");
        // Created anew in each pass, so that the counts below cover the messages of this case
        // alone.
        TraceCapture trace;
        SceneManager::SetSceneList({"level"});
        SceneHost::LoadFirstScene();
        std::vector<std::string> roots;
        for (const auto& root : SceneManager::active().roots()) roots.push_back(root->name());
        EXPECT_EQ(roots, c.roots);
        for (const std::string& line : c.logged) EXPECT_EQ(trace.logLines(line).size(), 1u) << line;
        // A frame has to run even when the faults have left the scene with no objects.
        RunFrames(1);
    }
}

// A wrong value is treated as if its member were absent, and its neighbours still count: the text
// part is made and keeps "kept" although its "align" is unusable.
TEST_F(SceneLoaderTest, AnObjectWithBadValuesKeepsItsDefaults) {
    Scene& scene = Load(R"({"objects": [{"name": "ok", "pos": "x", "size": [1], "active": "yes",
                                        "text": {"align": "middle", "text": "kept"}}]})");
    SceneObject& ok = *scene.roots()[0];
    const RectTransform defaults;
    EXPECT_EQ(ok.rect().anchoredPosition, defaults.anchoredPosition);
    EXPECT_EQ(ok.rect().sizeDelta, defaults.sizeDelta);
    EXPECT_TRUE(ok.activeSelf());
    ASSERT_TRUE(ok.text());
    EXPECT_EQ(ok.text()->align(), TextAlign::Center);
    EXPECT_EQ(ok.text()->text(), "kept");
}

// Builds a single chain of 200 objects, each the only child of the one before. The first loop
// opens an object and its list of children, the second closes both.
TEST_F(SceneLoaderTest, ATreeNestedBeyondReasonIsCutOff) {
    std::string json = "{\"objects\": [";
    const int depth = 200;
    for (int i = 0; i < depth; ++i) json += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) json += "]}";
    json += "]}";
    TraceCapture trace;
    Scene& scene = Load(json);
    std::vector<SceneObject*> all;
    scene.roots()[0]->CollectDescendants(all);
    // The bounds leave the exact limit open: the tree must keep more than 10 levels and lose at
    // least one. CollectDescendants counts the starting object as well.
    EXPECT_GT(all.size(), 10u);
    EXPECT_LT(all.size(), static_cast<std::size_t>(depth));
    // The chain crosses the limit at one place only, hence one message.
    EXPECT_EQ(trace.logLines("nested too deep").size(), 1u);
}

// What the first frame of a scene will draw, read ahead from its file: only shown objects, each
// picture once, and nothing from a table of pictures kept for later.
TEST_F(SceneLoaderTest, TheShownPicturesAreThoseOfObjectsNotMadeInactiveEachOnce) {
    // The inactive "hidden" also rules out its child "under". The entries "plain", "blank", "odd"
    // and "flat" have no usable picture name: it is absent, empty, a number, or the image is not
    // an object.
    WriteScene("shown", R"({"pictures": {"later": "pictures/later.png"}, "objects": [
        {"name": "bg", "image": {"picture": "pictures/a.png"}},
        {"name": "hidden", "active": false, "image": {"picture": "pictures/b.png"},
         "children": [{"name": "under", "image": {"picture": "pictures/c.png"}}]},
        {"name": "box", "children": [
            {"name": "icon", "active": true, "image": {"picture": "pictures/d.png"},
             "children": [{"name": "again", "image": {"picture": "pictures/a.png"}}]},
            {"name": "plain", "image": {"color": [1, 0, 0]}},
            {"name": "blank", "image": {"picture": ""}},
            {"name": "odd", "image": {"picture": 3}},
            {"name": "flat", "image": "pictures/e.png"}]}]})");
    // The order is that of first appearance in the tree. The second use of a.png, below "icon",
    // adds nothing.
    EXPECT_EQ(SceneLoader::ShownPictures("shown"), (std::vector<std::string>{"pictures/a.png", "pictures/d.png"}));

    content_.Write("scenes/broken.json", "{\"objects\": [");
    // Unreadable and absent files both give an empty list, so reading ahead needs no check
    // beforehand.
    EXPECT_TRUE(SceneLoader::ShownPictures("broken").empty());
    EXPECT_TRUE(SceneLoader::ShownPictures("absent").empty());
}
}  // namespace
