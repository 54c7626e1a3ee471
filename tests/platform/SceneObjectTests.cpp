/*
 * Checks the objects of a scene without a scene file of their parts: where anchors, pivot,
 * rotation and scale put them on screen, and how they are moved, searched, walked, copied,
 * destroyed and sent messages. Each test builds its own small tree with Make in the scene the
 * fixture has started. Places are compared with Near because they pass through chains of float
 * arithmetic, while values that are merely stored are compared exactly. References from Make stay
 * usable until a destroyed object is freed at the end of a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "EngineFixture.h"
#include "SceneObject.h"

namespace {
// Counts its updates, which shows that the component was really running before its object is
// destroyed.
struct Counter : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

class SceneObjectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartScenes({"objects"});
    }

    // Without a parent the object becomes a root of the active scene. A new object goes behind the
    // existing ones, so the order of the calls sets the sibling order.
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        return SceneManager::active().CreateObject(name, parent);
    }

    // Local coordinates have the pivot as origin, so the low corner is minus pivot times size.
    // With pivot (0, 1) and size (40, 30) the low corner is (0, -30) and the high one (40, 0). The
    // corners run round the rectangle from the low one, so equal indices can be compared before
    // and after a move.
    static std::array<Vec2, 4> Corners(const SceneObject& o) {
        Vec2 low = o.rect().pivot * o.size() * -1;
        Vec2 high = low + o.size();
        return {o.LocalToScreen(low), o.LocalToScreen({high.x, low.y}), o.LocalToScreen(high),
                o.LocalToScreen({low.x, high.y})};
    }

    static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> names;
        for (SceneObject* o : objects) names.push_back(o->name());
        return names;
    }
};

// The last two fields are the expected results; screenPosition is where the pivot lands, not the
// centre of the rectangle.
struct RectCase {
    const char* name;
    RectTransform rect;
    Vec2 size;
    Vec2 screenPosition;
};

// Rotation and scale keep their defaults; tests that need others set them afterwards.
RectTransform Rect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 sizeDelta) {
    RectTransform r;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = sizeDelta;
    return r;
}

// The root surface of the test screen is 500 x 1000 units, origin at its centre.
TEST_F(SceneObjectTest, ARootIsPlacedInTheWholeScreen) {
    // The size is the anchor span times the parent's size plus sizeDelta. The pivot lies at its
    // own share of the anchor span, moved by the position. For the last case the width is 0.4 *
    // 500 + 0 = 200 and the height 1000 - 100 = 900; x is -250 + 0.2 * 500 + 5 = -145 and y is
    // -500 + 0.25 * 1000 = -250.
    const RectCase cases[] = {
        {"centred", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 80}), {100, 80}, {0, 0}},
        {"full-screen surface", Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), {500, 1000}, {0, 0}},
        {"bottom-left corner", Rect({0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}), {50, 60}, {-240, -480}},
        {"top strip", Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 80}), {480, 80}, {0, 490}},
        {"stretched, pivot off-centre", Rect({0.2f, 0}, {0.6f, 1}, {0, 0.25f}, {5, 0}, {0, -100}), {200, 900}, {-145, -250}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Make(c.name);
        o.rect() = c.rect;
        EXPECT_TRUE(Near(o.size(), c.size));
        EXPECT_TRUE(Near(o.ScreenPosition(), c.screenPosition));
    }
}

TEST_F(SceneObjectTest, AChildIsPlacedInItsParentsRectangleAroundTheParentsPivot) {
    SceneObject& parent = Make("parent");
    parent.rect() = Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});  // spans (0..200, 0..100)
    SceneObject& corner = Make("corner", &parent);
    // Anchored to the parent's upper right corner. The parent's pivot is its lower left corner and
    // sits at the screen centre, so the result is (200, 100) and not the (100, 50) of a parent
    // centred there.
    corner.rect() = Rect({1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    SceneObject& lowerHalf = Make("lowerHalf", &parent);
    // Half of the height of 100 gives 50, and the middle of that strip is (100, 25).
    lowerHalf.rect() = Rect({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    EXPECT_TRUE(Near(corner.ScreenPosition(), {200, 100}));
    EXPECT_TRUE(Near(lowerHalf.size(), {200, 50}));
    EXPECT_TRUE(Near(lowerHalf.ScreenPosition(), {100, 25}));
}

// A point is scaled first, then turned, then moved. The child's (10, 0) becomes (20, 0), turns to
// (0, 20) and lands at (100, 20) after the parent's shift of 100.
TEST_F(SceneObjectTest, RotationAndScaleTurnAndStretchAboutThePivot) {
    SceneObject& parent = Make("parent");
    parent.rect().anchoredPosition = {100, 0};
    parent.rect().rotation = 90;
    parent.rect().scale = {2, 2};
    SceneObject& child = Make("child", &parent);
    child.rect().anchoredPosition = {10, 0};
    child.rect().sizeDelta = {10, 4};

    EXPECT_TRUE(Near(child.ScreenPosition(), {100, 20}));
    EXPECT_TRUE(Near(child.LocalToScreen({5, 0}), {100, 30}));
    EXPECT_TRUE(Near(child.ScreenScale(), {2, 2}));
    EXPECT_FLOAT_EQ(child.ScreenRotation(), 90);
    EXPECT_TRUE(Near(child.ScreenToLocal(child.LocalToScreen({3, -1})), {3, -1}));
    // On screen the child is 8 wide and 20 high: turned a quarter and doubled.
    EXPECT_TRUE(child.ContainsScreenPoint({103, 29}));
    EXPECT_FALSE(child.ContainsScreenPoint({109, 23}));
    // A scale of 0 cannot be undone to get back to local coordinates, so the object must contain
    // no point, not even its own pivot.
    child.rect().scale = {0, 1};
    EXPECT_FALSE(child.ContainsScreenPoint({100, 20}));
}

// The field object is the rectangle the moved object has under its old parent, before the move.
struct ReparentCase {
    const char* name;
    RectTransform from;  // the old parent
    RectTransform to;    // the new parent
    RectTransform object;
};

// To stay in place, the object's own values have to change. In the first case its turn of 10 under
// a parent turned by 30 calls for -20, and its scale of 1.5 under a scale of 2 calls for 0.75.
TEST_F(SceneObjectTest, MovingToAnotherParentKeepsTheOnScreenPlace) {
    auto turned = [](RectTransform r, float rotation, Vec2 scale) {
        r.rotation = rotation;
        r.scale = scale;
        return r;
    };
    const RectTransform centred = Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The third case would change size if its values were simply kept: it is 190 x 90 under the
    // old parent, but the same values in the new parent of 400 x 500 would make it 390 x 490.
    const ReparentCase cases[] = {
        {"into a turned and enlarged parent", centred,
         turned(Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, 50}, {300, 200}), 30, {2, 2}),
         turned(Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {50, 20}), 10, {1.5f, 1.5f})},
        // Upright on screen, so that the squashed parent does not shear it.
        {"out of a turned parent into a squashed one",
         turned(Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {120, 300}, {200, 200}), -90, {0.5f, 0.5f}),
         turned(Rect({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 400}), 0, {2, 0.5f}),
         turned(Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {-10, 5}, {40, 30}), 90, {1, 1})},
        {"stretched to its parent, into a parent of another size",
         Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {200, 100}),
         Rect({0, 0}, {1, 0.5f}, {0.25f, 0.75f}, {10, 10}, {-100, 0}),
         Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {3, -4}, {-10, -10})},
    };
    for (const ReparentCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& from = Make("from");
        from.rect() = c.from;
        SceneObject& to = Make("to");
        to.rect() = c.to;
        // With a child already there, the index 1 below shows that a moved object is put last.
        Make("earlier child", &to);
        SceneObject& o = Make("moved", &from);
        o.rect() = c.object;
        // Measured before the move, since afterwards the old place can no longer be read from the
        // object.
        const auto corners = Corners(o);
        const Vec2 size = o.size(), scale = o.ScreenScale();
        const float rotation = o.ScreenRotation();

        o.SetParent(&to);
        ASSERT_EQ(o.parent(), &to);
        EXPECT_EQ(o.siblingIndex(), 1);
        EXPECT_EQ(from.childCount(), 0u);
        for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(Near(Corners(o)[i], corners[i])) << "corner " << i;
        EXPECT_TRUE(Near(o.size(), size));
        EXPECT_TRUE(Near(o.ScreenScale(), scale));
        EXPECT_NEAR(o.ScreenRotation(), rotation, 1e-3f);

        // A null parent makes the object the last root of the scene, and the place on screen is
        // kept here as well.
        o.SetParent(nullptr);
        EXPECT_EQ(o.parent(), nullptr);
        EXPECT_EQ(SceneManager::active().roots().back().get(), &o);
        for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(Near(Corners(o)[i], corners[i])) << "corner " << i;
    }
}

TEST_F(SceneObjectTest, MovingWithoutKeepingThePlaceKeepsTheRectangleValues) {
    SceneObject& to = Make("to");
    to.rect().anchoredPosition = {100, 100};
    SceneObject& o = Make("o");
    o.rect().anchoredPosition = {5, 6};
    // With false the stored values stay and the place on screen follows the new parent: (5, 6)
    // becomes (105, 106).
    o.SetParent(&to, false);
    EXPECT_EQ(o.rect().anchoredPosition, (Vec2{5, 6}));
    EXPECT_TRUE(Near(o.ScreenPosition(), {105, 106}));
}

TEST_F(SceneObjectTest, AnObjectCannotMoveUnderItsOwnSubtree) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b", &a);
    // Both calls would close a loop in the tree, which walks over children or parents would never
    // leave. They are refused without any change, so b remains a child of a.
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(SceneObjectTest, ChildOrderSearchAndShowing) {
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root);
    SceneObject& b = Make("b", &root);
    SceneObject& c = Make("c", &root);
    Make("a1", &a);
    Make("x", &b);
    Make("x", &c);

    // The order goes from a, b, c to c, a, b and then to c, b, a.
    c.SetAsFirstSibling();
    a.SetAsLastSibling();
    EXPECT_EQ(c.siblingIndex(), 0);
    EXPECT_EQ(b.siblingIndex(), 1);
    EXPECT_EQ(a.siblingIndex(), 2);
    std::vector<SceneObject*> all;
    root.CollectDescendants(all);
    // Depth first, with the starting object in front. Two objects are named "x", so the searches
    // below depend on this order.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"root", "c", "x", "b", "x", "a", "a1"}));
    all.clear();
    root.CollectDescendants(all, false);
    EXPECT_EQ(all.size(), 6u);
    // The first "x" in tree order wins, which is the one under c since the reordering. The search
    // leaves out the object it starts from, as the next line shows.
    EXPECT_EQ(root.FindDescendant("x"), &c.child(0));
    EXPECT_EQ(root.FindDescendant("root"), nullptr);
    EXPECT_EQ(SceneManager::active().Find("a1"), &a.child(0));

    b.SetActive(false);
    EXPECT_FALSE(b.child(0).activeInHierarchy());
    // Hiding b leaves the flags of its children alone, so they reappear as they were once b is
    // shown again.
    EXPECT_TRUE(b.child(0).activeSelf());
    EXPECT_TRUE(c.child(0).activeInHierarchy());
    EXPECT_EQ(SceneManager::active().Find("x"), &c.child(0));  // hidden ones are found too, in order
    EXPECT_EQ(SceneHost::FindShown("x"), &c.child(0));
    // Now both objects named "x" are below a hidden parent. Neither of them is switched off
    // itself, so FindShown must look at the whole chain of parents.
    c.SetActive(false);
    EXPECT_EQ(SceneHost::FindShown("x"), nullptr);
}

TEST_F(SceneObjectTest, TreeWalkGoesInDrawingOrderSkipsWhatItIsToldAndStopsWhereItIsTold) {
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root);
    // The inner call runs first, giving the chain a, a0, a1.
    Make("a1", &Make("a0", &a));
    Make("b", &root);
    Make("c", &root);

    // The object named by skipBelow is itself visited and only its children are left out. The one
    // named by stopAt is the last one visited.
    struct Case {
        const char* what;
        std::string skipBelow;
        std::string stopAt;
        std::vector<std::string> visited;
        bool stopped;
    };
    const Case cases[] = {
        {"whole tree", "", "", {"root", "a", "a0", "a1", "b", "c"}, false},
        {"a subtree left out", "a", "", {"root", "a", "b", "c"}, false},
        {"stopped deep down", "", "a1", {"root", "a", "a0", "a1"}, true},
        {"stopped at a sibling", "", "b", {"root", "a", "a0", "a1", "b"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> visited;
        // VisitTree returns true only when the callback stopped it, so a caller can tell an early
        // end from a complete walk.
        const bool stopped = VisitTree(root, [&](SceneObject& object) {
            // Noted before the step is chosen, so that objects which skip or stop also appear in
            // the list.
            visited.push_back(object.name());
            if (object.name() == c.stopAt) return TreeStep::Stop;
            return object.name() == c.skipBelow ? TreeStep::SkipChildren : TreeStep::Continue;
        });
        EXPECT_EQ(visited, c.visited) << c.what;
        EXPECT_EQ(stopped, c.stopped) << c.what;
    }
}

TEST_F(SceneObjectTest, FadeGroupsMultiplyFromTheRootDown) {
    SceneObject& root = Make("root");
    root.AddFade().alpha = 0.5f;
    SceneObject& middle = Make("middle", &root);
    SceneObject& leaf = Make("leaf", &middle);
    leaf.AddFade().alpha = 0.4f;
    // An object without a fade of its own passes on what it inherits, here 0.5. The leaf
    // multiplies that by its own 0.4 and gets 0.2.
    EXPECT_FLOAT_EQ(middle.EffectiveAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(leaf.EffectiveAlpha(), 0.2f);
}

TEST_F(SceneObjectTest, InstantiateCopiesTheTreeButNotTheComponents) {
    SceneObject& templates = Make("templates");
    templates.SetActive(false);
    SceneObject& source = Make("block", &templates);
    // Hidden twice, by its own flag and by its parent. The copy must be shown all the same, so
    // Instantiate has to switch the copy itself on; only the copied children keep their flags, as
    // "shadow" does.
    source.SetActive(false);
    source.rect().anchoredPosition = {7, 8};
    source.rect().rotation = 15;
    source.AddImage().picture = "pictures/block.png";
    source.AddText().SetText("3");
    source.AddFade().alpha = 0.25f;
    source.SetButton("Press");
    source.SetBlocksTouches(true);
    source.AddComponent<Counter>();
    SceneObject& shadow = Make("shadow", &source);
    shadow.SetActive(false);
    SceneObject& board = Make("board");
    // Gives the board a child, so that the index 1 of the copy proves it was added at the end.
    Make("cell", &board);

    SceneObject& copy = Instantiate(source, board);
    EXPECT_EQ(copy.parent(), &board);
    EXPECT_EQ(copy.siblingIndex(), 1);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.rect().anchoredPosition, (Vec2{7, 8}));
    EXPECT_EQ(copy.rect().rotation, 15);
    ASSERT_TRUE(copy.image() && copy.text() && copy.fade());
    EXPECT_EQ(copy.image()->picture, "pictures/block.png");
    EXPECT_EQ(copy.text()->text(), "3");
    EXPECT_EQ(copy.fade()->alpha, 0.25f);
    EXPECT_EQ(copy.button(), "Press");
    EXPECT_TRUE(copy.blocksTouches());
    // A caller that needs behaviour on the copy has to add the components itself.
    EXPECT_TRUE(copy.components().empty());
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copy.child(0).name(), "shadow");
    EXPECT_FALSE(copy.child(0).activeSelf());
    EXPECT_EQ(copy.child(0).scene(), &SceneManager::active());

    // Changing the copy must not reach the source, which may serve for further copies: text and
    // image are held separately by each.
    copy.text()->SetText("9");
    copy.image()->picture = "";
    EXPECT_EQ(source.text()->text(), "3");
    EXPECT_EQ(source.image()->picture, "pictures/block.png");
}

// Destruction has two stages: the objects count as gone immediately, but their memory remains
// until the frame ends, so code still running on them in that frame does not lose its object.
TEST_F(SceneObjectTest, DestroyTakesTheSubtreeOutAtOnceAndFreesItAtTheEndOfTheFrame) {
    SceneObject& parent = Make("parent");
    SceneObject& doomed = Make("doomed", &parent);
    SceneObject& child = Make("child", &doomed);
    Counter& counter = child.AddComponent<Counter>();
    Ref<SceneObject> doomedRef = doomed.ref(), childRef = child.ref();
    Ref<Counter> counterRef = counter.refAs<Counter>();
    // Watches the memory itself, because a Ref turns false as soon as the object is destroyed and
    // cannot show when it is freed.
    std::weak_ptr<SceneObject> memory = doomed.weak_from_this();
    RunFrames(1);
    ASSERT_EQ(counter.updates, 1);

    Destroy(doomed);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(counterRef);
    // Reading through the plain reference is still allowed here, since no frame has ended since
    // Destroy.
    EXPECT_TRUE(child.destroyed());
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_EQ(SceneManager::active().Find("child"), nullptr);
    Destroy(doomed);  // twice is harmless
    EXPECT_FALSE(memory.expired());

    // From here on the reference doomed dangles and must not be used; only the Ref and weak
    // pointer objects may be.
    RunFrames(1);
    EXPECT_TRUE(memory.expired());
    // Two references to an object already freed still compare equal.
    EXPECT_TRUE(Ref<SceneObject>(memory) == Ref<SceneObject>(memory));
}

TEST_F(SceneObjectTest, ADestroyedRootLeavesTheSceneAndItsOrderAlone) {
    SceneObject& root = Make("root");
    SceneObject& other = Make("other");
    Destroy(root);
    ASSERT_EQ(SceneManager::active().roots().size(), 1u);
    EXPECT_EQ(SceneManager::active().Find("root"), nullptr);
    // No longer in any list, so there is no index, and -1 says so.
    EXPECT_EQ(root.siblingIndex(), -1);
    Make("last");
    // Reordering a destroyed root must not bring it back. If it were put in front again, other
    // would move from index 0 to 1.
    root.SetAsLastSibling();
    root.SetAsFirstSibling();
    EXPECT_EQ(other.siblingIndex(), 0);
}

// An object keeps one handler for each message name, so registering a name again replaces the
// earlier handler. The result of DeliverMessage tells whether a handler was found, and an unknown
// name calls nothing.
TEST_F(SceneObjectTest, HostMessagesReachTheHandlerOfTheirName) {
    SceneObject& receiver = Make("AdManager");
    std::string received;
    receiver.RegisterMessageHandler("OnAdClosed", [&received](const std::string& data) { received = "first " + data; });
    receiver.RegisterMessageHandler("OnAdClosed", [&received](const std::string& data) { received = "second " + data; });
    EXPECT_TRUE(receiver.DeliverMessage("OnAdClosed", "x"));
    EXPECT_EQ(received, "second x");
    EXPECT_FALSE(receiver.DeliverMessage("OnOther", "y"));
    EXPECT_EQ(received, "second x");
}
}  // namespace
