#pragma once
// The 2D UI tree. A scene object is a UI rectangle with optional parts (an image, a text label,
// a fade group, a button binding) and any number of components. Children are drawn after their
// parent, in child order, so the last child is drawn on top.
//
// Coordinates are UI units of the reference layout: the root surface is 1000 units high and
// 1000 x (screen width / screen height) wide, origin at its centre, x right, y up. A rectangle is
// placed in its parent's rectangle by anchors (fractions of the parent's size), a pivot (fraction
// of its own size), the anchored position (from the anchor reference point to the pivot) and the
// size delta (added to the size of the anchor area).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Drawn.h"
#include "Math.h"
#include "Ref.h"

class Component;
class Scene;

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees about the screen normal, counter-clockwise

    friend bool operator==(const RectTransform&, const RectTransform&) = default;
};

// A picture is named by its path under content/ ("pictures/block.png"); empty means a plain
// rectangle of the image's colour.
struct Image {
    Drawn<std::string> picture;
    Drawn<Color> color;
};

enum class TextAlign { Left, Center, Right };

class TextLabel {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Makes room for a text of `bytes` bytes, so that setting one up to that long allocates nothing.
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    Color color() const { return color_; }
    void SetColor(Color c);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlign align() const { return align_; }
    void SetAlign(TextAlign a);
    const std::string& font() const { return font_; }
    void SetFont(std::string path);
    // A rim of another colour drawn around the letters, `width` UI units wide (0: none), so that a
    // text carries over a busy or similar-coloured background. Applied when drawing, like the colour.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(Color color, float width);
    // Width in UI units that the current text needs at the current font size.
    float preferredWidth() const;
    // The scale at which the current text is drawn in a label `width` units wide: 1 when it fits,
    // less when it would overflow, so that long words in some languages stay inside their button.
    float FitScale(float width) const;
    // Bumped whenever anything that changes the rendered picture changes; the renderer keys its
    // texture cache on it, so a label is rasterised only when it really changed.
    std::uint64_t version() const { return version_; }

private:
    std::string text_;
    Color color_{0, 0, 0, 1};
    float fontSize_ = 40;
    TextAlign align_ = TextAlign::Center;
    std::string font_;
    Color outlineColor_{1, 1, 1, 1};
    float outlineWidth_ = 0;
    std::uint64_t version_ = 1;
    mutable float measuredWidth_ = -1;
    mutable std::uint64_t measuredVersion_ = 0;
};

struct FadeGroup {
    Drawn<float> alpha = 1.0f;
};

// Whether the renderer may keep what an object draws in a cached layer, drawn again only when
// something in it changes: worth it for what stays still over many frames, dear for what moves.
enum class DrawCache {
    Inherit,  // as its parent's children (at a root: drawn afresh every frame)
    Tree,  // the object and, unless they say otherwise, everything under it
    Self,  // the object's own picture and text; its children inherit from its parent
    None,  // drawn afresh every frame, and so is everything under it unless it says otherwise
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    explicit SceneObject(std::string name = "");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Showing and hiding. An object is shown when it and all its ancestors are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    bool destroyed() const { return destroyed_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(weak_from_this()); }

    // Hierarchy. A root object has no parent and belongs directly to its scene.
    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const { return *children_[index]; }
    // Position among its siblings (0 is drawn first); -1 once destroyed.
    int siblingIndex() const;
    // Moves this object under `newParent` as its last child (nullptr: a root of its scene). With
    // keepScreenPlace it keeps its on-screen position, size, scale and rotation.
    void SetParent(SceneObject* newParent, bool keepScreenPlace = true);
    void SetAsLastSibling();
    // Makes room for `count` children in all, so that adding up to that many allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    void SetAsFirstSibling();
    // This object (when includeSelf) and all its descendants, depth first, parent before children,
    // children in order. Appends to `out` (clear it first to reuse its storage).
    void CollectDescendants(std::vector<SceneObject*>& out, bool includeSelf = true);
    // The first descendant (depth first, not this object) with that name, or nullptr.
    SceneObject* FindDescendant(std::string_view name);

    RectTransform& rect() { return *rect_; }
    const RectTransform& rect() const { return *rect_; }
    // The size of the rectangle in its own units: anchor area of the parent plus size delta.
    Vec2 size() const;
    // Where this object's pivot is, and its axes, on the root surface (UI units, origin at centre).
    Vec2 ScreenPosition() const;
    Vec2 ScreenScale() const;
    float ScreenRotation() const;
    // Maps a point given in this object's local space (origin at its pivot) to the root surface.
    Vec2 LocalToScreen(Vec2 local) const;
    // The inverse: a point on the root surface in this object's local space.
    Vec2 ScreenToLocal(Vec2 point) const;
    // Whether a point on the root surface lies inside this rectangle.
    bool ContainsScreenPoint(Vec2 point) const;

    // Optional parts; each is created on first use by its Add function.
    Image* image() { return image_.get(); }
    Image& AddImage();
    TextLabel* text() { return text_.get(); }
    TextLabel& AddText();
    FadeGroup* fade() { return fade_.get(); }
    FadeGroup& AddFade();
    // Product of every fade group alpha from the root down to this object.
    float EffectiveAlpha() const;

    // A button calls the handler registered under this name in its scene when a press that began
    // on it is released on it. Empty: not a button.
    const std::string& button() const { return button_; }
    void SetButton(std::string handlerName) { button_ = std::move(handlerName); }
    DrawCache drawCache() const { return drawCache_; }
    void SetDrawCache(DrawCache cache);
    // Whether presses on this object stop at it instead of reaching buttons drawn below it.
    bool blocksTouches() const { return blocksTouches_; }
    void SetBlocksTouches(bool b) { blocksTouches_ = b; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Host messages addressed to this object by name call the handler registered here by name.
    void RegisterMessageHandler(std::string handler, std::function<void(const std::string&)> fn);
    bool DeliverMessage(const std::string& handler, const std::string& data);

    Scene* scene() const { return scene_; }

private:
    friend class Scene;
    friend class SceneStage;
    friend SceneObject& Instantiate(const SceneObject& source, SceneObject& parent);
    friend void Destroy(SceneObject& object);
    void AttachComponent(std::shared_ptr<Component> component);
    void MarkDestroyed();
    void SetSceneRecursive(Scene* scene);
    // Takes this object out of its parent's children or its scene's roots; the caller owns it then.
    std::shared_ptr<SceneObject> Detach();
    void AppendChild(std::shared_ptr<SceneObject> child);
    // The list this object is kept in: its parent's children or its scene's roots (nullptr: neither).
    std::vector<std::shared_ptr<SceneObject>>* siblings() const;
    // A copy of this object and its subtree without components, belonging to no scene yet.
    std::shared_ptr<SceneObject> CloneTree() const;
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    RectTransform* const rect_;  // kept apart from the object, beside other objects' (see RectPool.h)
    std::unique_ptr<Image> image_;
    std::unique_ptr<TextLabel> text_;
    std::unique_ptr<FadeGroup> fade_;
    std::string button_;
    bool blocksTouches_ = false;
    DrawCache drawCache_ = DrawCache::Inherit;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messageHandlers_;
};

// Creates a copy of `source` (rect, parts, children; not components) as the last child of
// `parent`, shown. Templates are kept hidden in the scene and copied with this.
SceneObject& Instantiate(const SceneObject& source, SceneObject& parent);
// Removes an object and its subtree from the scene. From this call on its Refs read as destroyed,
// its components get no more calls and their sequences are stopped; memory is freed when the frame ends.
void Destroy(SceneObject& object);

// What a visitor of a scene tree asks of the walk next.
enum class TreeStep { Continue, SkipChildren, Stop };

// Visits `root` and its subtree depth first, parent before children, children in order: the order
// in which they are drawn. Allocates nothing, so frame-time walks may use it. The visitor returns a
// TreeStep and must not add or remove children. Returns whether the visitor stopped the walk.
template <class F>
bool VisitTree(SceneObject& root, F&& visit) {
    const TreeStep step = visit(root);
    if (step == TreeStep::Stop) return true;
    if (step == TreeStep::SkipChildren) return false;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (VisitTree(root.child(i), visit)) return true;
    return false;
}

// The first text label on `root` or below it, in drawing order; nullptr when there is none.
TextLabel* FirstTextLabel(SceneObject& root);

// AddComponent and GetComponent are defined in Component.h.
