/*
 * Keeps the tree of scene objects and works out where each one lies on screen. A parent's child
 * list or a scene's root list owns an object, while the pointers back up are raw. Placement is not
 * cached: size, position, scale, rotation and alpha are computed on request from the chain of
 * parents. Moves take an object out with Detach and put it back with AppendChild or AdoptRoot.
 * Destroying marks the whole subtree at once, but the memory is released later, from SceneStage's
 * graveyard.
 */
#include "SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Component.h"
#include "Log.h"
#include "RectPool.h"
#include "Scene.h"
#include "SceneChanges.h"
#include "SceneStage.h"
#include "SequenceScheduler.h"

namespace {
// Positive degrees turn x towards y: (1, 0) by 90 gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The blend factor is taken per axis, so a pivot can weigh x and y differently.
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), rect_(RectPool::Take()) {}

SceneObject::~SceneObject() { RectPool::Give(rect_); }

// Switching off an ancestor hides the whole subtree without touching the flags below it, so they
// count again once it is back on.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    SceneChanges::Note();
}

void SceneObject::SetDrawCache(DrawCache cache) {
    if (drawCache_ == cache) return;
    drawCache_ = cache;
    SceneChanges::Note();
}

// The list that owns this object. The parent is asked first because children carry scene_ too, and
// would otherwise be looked for among the roots.
std::vector<std::shared_ptr<SceneObject>>* SceneObject::siblings() const {
    if (parent_) return &parent_->children_;
    if (scene_) return &scene_->roots_;
    return nullptr;
}

int SceneObject::siblingIndex() const {
    if (auto* list = siblings())
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].get() == this) return static_cast<int>(i);
    return -1;  // destroyed, or never placed in a scene
}

// The owning pointer is moved out before the erase, so the object outlives its place in the list.
// scene_ is left set, which lets SetParent make the object a root afterwards. An object in no list
// is found through its weak pointer, and the result is null if no shared_ptr owns it.
std::shared_ptr<SceneObject> SceneObject::Detach() {
    std::shared_ptr<SceneObject> self;
    if (auto* list = siblings()) {
        auto it = std::find_if(list->begin(), list->end(), [this](const auto& o) { return o.get() == this; });
        if (it != list->end()) {
            self = std::move(*it);
            list->erase(it);
            SceneChanges::Note();
        }
    }
    parent_ = nullptr;
    return self ? self : weak_from_this().lock();
}

// The whole subtree takes over this object's scene, which is null while a clone is still being put
// together.
void SceneObject::AppendChild(std::shared_ptr<SceneObject> child) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    SceneChanges::Note();
}

// The object goes to the end of its new list, even when the parent stays the same.
void SceneObject::SetParent(SceneObject* newParent, bool keepScreenPlace) {
    if (destroyed_) return;
    // Starts at newParent itself, so an object cannot become its own parent either. A cycle would
    // keep every walk up the parents from ending.
    for (const SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Info("cannot move \"" + name_ + "\" under itself");
            return;
        }
    }
    if (!newParent && !scene_) {
        Log::Info("cannot make \"" + name_ + "\" a root: it belongs to no scene");
        return;
    }
    // Measured before Detach, since all four values depend on the old parent.
    const Vec2 screenPosition = ScreenPosition();
    const Vec2 screenScale = ScreenScale();
    const float screenRotation = ScreenRotation();
    const Vec2 ownSize = size();

    std::shared_ptr<SceneObject> self = Detach();
    if (!self) {
        Log::Info("cannot move \"" + name_ + "\": it is not a shared scene object");
        return;
    }
    if (newParent)
        newParent->AppendChild(std::move(self));
    else
        scene_->AdoptRoot(std::move(self));
    // Under a destroyed parent the object goes with it.
    if (newParent && newParent->destroyed_) MarkDestroyed();
    if (!keepScreenPlace) return;

    // From here the local values are solved for the new parent. Scales multiply down the tree, so
    // a screen scale of 2 under a parent at 4 becomes 0.5.
    const Vec2 parentScale = parent_ ? parent_->ScreenScale() : Vec2{1, 1};
    rect_->rotation = screenRotation - (parent_ ? parent_->ScreenRotation() : 0);
    // A parent squashed to nothing on an axis cannot be undone; the object keeps its own scale there.
    if (parentScale.x != 0) rect_->scale.x = screenScale.x / parentScale.x;
    if (parentScale.y != 0) rect_->scale.y = screenScale.y / parentScale.y;
    // size() solved for sizeDelta: a width of 100 with anchors 0 and 1 under a parent 300 wide
    // gives -200.
    rect_->sizeDelta = ownSize - (rect_->anchorMax - rect_->anchorMin) * ParentSize();
    const Vec2 inParent = parent_ ? parent_->ScreenToLocal(screenPosition) : screenPosition;
    rect_->anchoredPosition = inParent - AnchorReference();
}

void SceneObject::SetAsLastSibling() {
    const int index = siblingIndex();
    if (index < 0) return;
    auto& list = *siblings();
    auto it = list.begin() + index;
    // Moves one entry and keeps the order of the rest: index 1 of A B C D gives A C D B.
    std::rotate(it, it + 1, list.end());
    SceneChanges::Note();
}

void SceneObject::SetAsFirstSibling() {
    const int index = siblingIndex();
    if (index < 0) return;
    auto& list = *siblings();
    auto it = list.begin() + index;
    // The mirror case: index 2 of A B C D gives C A B D.
    std::rotate(list.begin(), it, it + 1);
    SceneChanges::Note();
}

void SceneObject::CollectDescendants(std::vector<SceneObject*>& out, bool includeSelf) {
    VisitTree(*this, [&](SceneObject& object) {
        if (includeSelf || &object != this) out.push_back(&object);
        return TreeStep::Continue;
    });
}

SceneObject* SceneObject::FindDescendant(std::string_view name) {
    SceneObject* found = nullptr;
    VisitTree(*this, [&](SceneObject& object) {
        if (&object == this || object.name_ != name) return TreeStep::Continue;
        found = &object;
        return TreeStep::Stop;
    });
    return found;
}

TextLabel* FirstTextLabel(SceneObject& root) {
    TextLabel* found = nullptr;
    VisitTree(root, [&found](SceneObject& object) {
        found = object.text();
        return found ? TreeStep::Stop : TreeStep::Continue;
    });
    return found;
}

Vec2 SceneObject::ParentSize() const { return parent_ ? parent_->size() : UiSpace::size(); }

// In the parent's local space (origin at the parent's pivot); a root's parent is the screen,
// centred on the origin.
Vec2 SceneObject::AnchorReference() const {
    const Vec2 parentSize = ParentSize();
    // A parent 200 wide with pivot 0.25 begins at -50; anchors 0 and 1 with an own pivot of 0.5
    // then put the reference at -50 + 100 = 50.
    const Vec2 parentMin = parent_ ? parent_->rect_->pivot * parentSize * -1 : parentSize * -0.5f;
    return parentMin + Lerp(rect_->anchorMin, rect_->anchorMax, rect_->pivot) * parentSize;
}

// Equal anchors leave sizeDelta as the size; anchors 0 and 1 under a 300 wide parent with
// sizeDelta -20 give 280.
Vec2 SceneObject::size() const { return (rect_->anchorMax - rect_->anchorMin) * ParentSize() + rect_->sizeDelta; }

// The local origin is the pivot, so this is where the pivot lies.
Vec2 SceneObject::ScreenPosition() const { return LocalToScreen({0, 0}); }

Vec2 SceneObject::ScreenScale() const {
    Vec2 scale{1, 1};
    for (const SceneObject* o = this; o; o = o->parent_) scale = scale * o->rect_->scale;
    return scale;
}

float SceneObject::ScreenRotation() const {
    float rotation = 0;
    for (const SceneObject* o = this; o; o = o->parent_) rotation += o->rect_->rotation;
    return rotation;
}

// Scale, then rotation, then offset, one level at a time up to the root. With scale 2, rotation
// 90, anchoredPosition (5, 5) and a reference of (0, 0), local (10, 0) becomes (20, 0), (0, 20)
// and at last (5, 25).
Vec2 SceneObject::LocalToScreen(Vec2 local) const {
    Vec2 p = local;
    for (const SceneObject* o = this; o; o = o->parent_)
        p = o->AnchorReference() + o->rect_->anchoredPosition + Rotate(p * o->rect_->scale, o->rect_->rotation);
    return p;
}

// Undoes LocalToScreen in reverse order, from the root down, because the recursion resolves the
// parent first.
Vec2 SceneObject::ScreenToLocal(Vec2 point) const {
    const Vec2 inParent = parent_ ? parent_->ScreenToLocal(point) : point;
    // A zero scale gives infinities or NaN here, which no rectangle contains.
    return Rotate(inParent - AnchorReference() - rect_->anchoredPosition, -rect_->rotation) / rect_->scale;
}

// Tested in local space, where the rectangle is upright whatever its rotation. Edges count as
// inside, and min and max keep the test valid for a negative size.
bool SceneObject::ContainsScreenPoint(Vec2 point) const {
    const Vec2 local = ScreenToLocal(point);
    const Vec2 extent = size();
    const Vec2 corner = rect_->pivot * extent * -1;
    const Vec2 far = corner + extent;
    return local.x >= std::min(corner.x, far.x) && local.x <= std::max(corner.x, far.x) &&
           local.y >= std::min(corner.y, far.y) && local.y <= std::max(corner.y, far.y);
}

// A new image draws at once: a white rectangle.
Image& SceneObject::AddImage() {
    if (!image_) {
        image_ = std::make_unique<Image>();
        SceneChanges::Note();
    }
    return *image_;
}

// A new label shows nothing until it is given a text, nor a new fade until it is set.
TextLabel& SceneObject::AddText() {
    if (!text_) text_ = std::make_unique<TextLabel>();
    return *text_;
}

FadeGroup& SceneObject::AddFade() {
    if (!fade_) fade_ = std::make_unique<FadeGroup>();
    return *fade_;
}

// Fades multiply down the tree: 0.5 under 0.5 gives 0.25. Objects without one count as 1.
float SceneObject::EffectiveAlpha() const {
    float alpha = 1;
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->fade_) alpha *= o->fade_->alpha;
    return alpha;
}

// One function per name: registering a name again replaces the earlier function.
void SceneObject::RegisterMessageHandler(std::string handler, std::function<void(const std::string&)> fn) {
    for (auto& [name, existing] : messageHandlers_) {
        if (name == handler) {
            existing = std::move(fn);
            return;
        }
    }
    messageHandlers_.emplace_back(std::move(handler), std::move(fn));
}

// True means the name is registered, even if its function is empty.
bool SceneObject::DeliverMessage(const std::string& handler, const std::string& data) {
    for (const auto& [name, fn] : messageHandlers_) {
        if (name != handler) continue;
        // A copy: the handler may register handlers and move the list under its own feet.
        auto call = fn;
        if (call) call(data);
        return true;
    }
    return false;
}

void SceneObject::AttachComponent(std::shared_ptr<Component> component) {
    // Set before ComponentAttached, which may run OnCreate straight away. This object's list keeps
    // the component alive; the stage holds only weak pointers.
    component->object_ = this;
    components_.push_back(component);
    SceneStage::ComponentAttached(component);
}

// Only flags the subtree and stops its components' sequences; the tree stays whole and nothing is
// freed here.
void SceneObject::MarkDestroyed() {
    VisitTree(*this, [](SceneObject& object) {
        object.destroyed_ = true;
        for (const auto& component : object.components_) SequenceScheduler::StopOwnedBy(*component);
        return TreeStep::Continue;
    });
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    VisitTree(*this, [scene](SceneObject& object) {
        object.scene_ = scene;
        return TreeStep::Continue;
    });
}

// Components and message handlers are not copied. The copy has its own rect, image, text and fade,
// so changing them leaves the source alone, and it belongs to no scene until it is appended to a
// parent.
std::shared_ptr<SceneObject> SceneObject::CloneTree() const {
    auto copy = std::make_shared<SceneObject>(name_);
    copy->active_ = active_;
    *copy->rect_ = *rect_;
    if (image_) copy->image_ = std::make_unique<Image>(*image_);
    if (text_) copy->text_ = std::make_unique<TextLabel>(*text_);
    if (fade_) copy->fade_ = std::make_unique<FadeGroup>(*fade_);
    copy->button_ = button_;
    copy->blocksTouches_ = blocksTouches_;
    copy->drawCache_ = drawCache_;
    for (const auto& child : children_) copy->AppendChild(child->CloneTree());
    return copy;
}

SceneObject& Instantiate(const SceneObject& source, SceneObject& parent) {
    std::shared_ptr<SceneObject> copy = source.CloneTree();
    SceneObject& result = *copy;
    // An inactive source still gives an active copy; the objects below keep the flags they were
    // copied with.
    result.active_ = true;
    parent.AppendChild(std::move(copy));
    // Under a destroyed parent the copy goes with it.
    if (parent.destroyed_) result.MarkDestroyed();
    return result;
}

// A second call does nothing, nor does one on a child of a destroyed object, which goes with its
// ancestor. The graveyard takes over ownership, so references to the object hold until SceneStage
// next frees it.
void Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    object.MarkDestroyed();
    if (auto self = object.Detach()) SceneStage::Bury(std::move(self));
}
