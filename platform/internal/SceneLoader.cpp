/*
 * Turns a scene's JSON file into a Scene. Load checks the top level, fills the scene's tables,
 * then has BuildNode create the objects depth first, each parent complete with its parts and
 * components before its children. The converters share one contract: on false the output is left
 * as it was, so a bad member is logged and its default stands. Faults therefore cost a member, an
 * entry or a subtree, and an unreadable file gives an empty scene. CheckFile and ShownPictures
 * read the same file without building a scene.
 */
#include "SceneLoader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Log.h"
#include "Scene.h"
#include "SceneStage.h"
#include "Content.h"

namespace {
// Deeper trees are broken files, not designs; the limit keeps recursion off the stack's end.
constexpr int kMaxDepth = 64;

// Where a fault is, for the log line.
struct Place {
    // Held by reference, so a Place must not outlive the scene name it was made with; those here
    // are locals or temporaries.
    const std::string& scene;
    std::string what;

    void Fault(const std::string& problem) const { Log::Info("scene " + scene + ": " + what + ": " + problem); }
};

bool ToFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    float f = value.get<float>();
    // A JSON number beyond the range of a float, such as 1e39, arrives as infinity and is refused
    // here, before it can spread through placements.
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

// Reads `count` numbers (or between `minCount` and `count`) into out; false leaves out unchanged.
template <std::size_t N>
bool ToFloats(const Json& value, std::array<float, N>& out, std::size_t minCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > N) return false;
    // Works on a copy: places past the end of a short list keep the caller's values, and a bad
    // element halfway through leaves out untouched.
    std::array<float, N> read = out;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!ToFloat(value[i], read[i])) return false;
    out = read;
    return true;
}

bool ToVec2(const Json& value, Vec2& out) {
    std::array<float, 2> xy{out.x, out.y};
    if (!ToFloats(value, xy, 2)) return false;
    out = {xy[0], xy[1]};
    return true;
}

bool ToColor(const Json& value, Color& out) {
    // Alpha starts at 1 and not at out.a, so [1, 0.5, 0] is opaque whatever colour out held
    // before. The numbers are not clamped.
    std::array<float, 4> rgba{out.r, out.g, out.b, 1};
    if (!ToFloats(value, rgba, 3)) return false;
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

// The member `key` of `object` read by `convert`; an absent member keeps `out`, a bad one is logged.
template <class T, class Convert>
void ReadMember(const Json& object, const char* key, T& out, Convert convert, const Place& place, const char* expected) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // A null member is present, so it is logged as a bad value and not taken for an absent one.
    if (!convert(*it, out)) place.Fault(std::string("\"") + key + "\" is not " + expected);
}

bool ToString(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool ToBool(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool ToDrawCache(const Json& value, DrawCache& out) {
    // Comparing with a text is simply false for a value of another type, so a number or a list
    // ends in the last branch without a type check.
    if (value == "tree") out = DrawCache::Tree;
    else if (value == "self") out = DrawCache::Self;
    else if (value == "none") out = DrawCache::None;
    else return false;
    return true;
}

bool ToAlign(const Json& value, TextAlign& out) {
    if (value == "left") out = TextAlign::Left;
    else if (value == "center") out = TextAlign::Center;
    else if (value == "right") out = TextAlign::Right;
    else return false;
    return true;
}

// Members a table may hold; anything else is most likely a misspelling worth a line in the log.
template <std::size_t N>
void CheckMembers(const Json& object, const std::array<const char*, N>& known, const Place& place) {
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || key == k;
        // Only reported: the readers look members up by name, so a stray one has no other effect.
        if (!isKnown) place.Fault("unknown member \"" + key + "\"");
    }
}

void ReadImage(const Json& json, SceneObject& object, const Place& place) {
    // Tested before AddImage, so a malformed entry leaves the object with no image at all.
    if (!json.is_object()) return place.Fault("\"image\" is not an object");
    CheckMembers(json, std::array{"picture", "color"}, place);
    Image& image = object.AddImage();
    std::string picture;
    // Starts from the new part's own colour, so that the assignment below changes nothing when the
    // file gives no colour or a bad one.
    Color color = image.color;
    ReadMember(json, "picture", picture, ToString, place, "a text");
    ReadMember(json, "color", color, ToColor, place, "a colour");
    image.picture = std::move(picture);
    image.color = color;
}

// Reads into locals first and then sets the label once for each setting. Colour, size, alignment
// and outline start from the label's own defaults, so absent members set them back unchanged; text
// and font start empty.
void ReadText(const Json& json, SceneObject& object, const Place& place) {
    if (!json.is_object()) return place.Fault("\"text\" is not an object");
    CheckMembers(json, std::array{"text", "color", "fontSize", "align", "font", "outlineColor", "outlineWidth"}, place);
    TextLabel& label = object.AddText();
    std::string text;
    Color color = label.color();
    float fontSize = label.fontSize();
    TextAlign align = label.align();
    std::string font;
    Color outlineColor = label.outlineColor();
    float outlineWidth = label.outlineWidth();
    ReadMember(json, "text", text, ToString, place, "a text");
    ReadMember(json, "color", color, ToColor, place, "a colour");
    ReadMember(json, "fontSize", fontSize, ToFloat, place, "a number");
    ReadMember(json, "align", align, ToAlign, place, "\"left\", \"center\" or \"right\"");
    ReadMember(json, "font", font, ToString, place, "a text");
    ReadMember(json, "outlineColor", outlineColor, ToColor, place, "a colour");
    ReadMember(json, "outlineWidth", outlineWidth, ToFloat, place, "a number");
    label.SetText(text);
    label.SetColor(color);
    label.SetFontSize(fontSize);
    label.SetAlign(align);
    label.SetFont(std::move(font));
    // A negative width is raised to 0 without a log line: -2 in the file gives an outline of width
    // 0.
    label.SetOutline(outlineColor, std::max(outlineWidth, 0.0f));
}

// Attaches in the order of the list; a bad or unknown entry is logged and skipped, and the rest
// still attach. BuildNode calls this after the image and text are in place but before the children
// exist, so code run on attaching cannot find them.
void AttachComponents(const Json& json, SceneObject& object, const Place& place) {
    if (!json.is_array()) return place.Fault("\"components\" is not a list");
    for (const Json& type : json) {
        if (!type.is_string()) {
            place.Fault("a component type is not a text");
            continue;
        }
        const auto* attach = SceneStage::ComponentType(type.get<std::string>());
        if (!attach) {
            place.Fault("unknown component type \"" + type.get<std::string>() + "\"");
            continue;
        }
        (*attach)(object);
    }
}

void BuildNode(const Json& node, Scene& scene, SceneObject* parent, int depth, const std::string& where) {
    Place place{scene.name(), where};
    // Roots have depth 0, so levels 0 to 64 are built, and an object at 65 is left out with its
    // whole subtree while its parent stays.
    if (depth > kMaxDepth) return place.Fault("objects nested too deep");
    if (!node.is_object()) return place.Fault("an object is not a JSON object");
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) return place.Fault("an object has no name; left out with its children");

    SceneObject& object = scene.CreateObject(name->get<std::string>(), parent);
    // Until the name is known, faults are placed by where the parent put this node; from here on
    // they carry the object's own name.
    place.what = "object \"" + object.name() + "\"";
    CheckMembers(node, std::array{"name", "active", "anchorMin", "anchorMax", "pivot", "pos", "size", "scale",
                                  "rotation", "image", "text", "fade", "button", "blocksTouches", "cache",
                                  "components", "children"},
                 place);

    // The members are read straight into the rectangle, so an absent or bad one leaves the default
    // that the new object came with.
    RectTransform& rect = object.rect();
    ReadMember(node, "anchorMin", rect.anchorMin, ToVec2, place, "a pair of numbers");
    ReadMember(node, "anchorMax", rect.anchorMax, ToVec2, place, "a pair of numbers");
    ReadMember(node, "pivot", rect.pivot, ToVec2, place, "a pair of numbers");
    ReadMember(node, "pos", rect.anchoredPosition, ToVec2, place, "a pair of numbers");
    ReadMember(node, "size", rect.sizeDelta, ToVec2, place, "a pair of numbers");
    ReadMember(node, "scale", rect.scale, ToVec2, place, "a pair of numbers");
    ReadMember(node, "rotation", rect.rotation, ToFloat, place, "a number");

    bool active = true;
    ReadMember(node, "active", active, ToBool, place, "true or false");
    object.SetActive(active);
    std::string button;
    ReadMember(node, "button", button, ToString, place, "a text");
    object.SetButton(std::move(button));
    bool blocks = false;
    ReadMember(node, "blocksTouches", blocks, ToBool, place, "true or false");
    object.SetBlocksTouches(blocks);
    // Inherit has no spelling in the file: leaving the member out is how an object asks for it.
    DrawCache cache = DrawCache::Inherit;
    ReadMember(node, "cache", cache, ToDrawCache, place, "\"tree\", \"self\" or \"none\"");
    object.SetDrawCache(cache);
    // Not read through ReadMember, because the fade part should be added only for a good number; a
    // bad one leaves the object without a fade.
    if (auto it = node.find("fade"); it != node.end()) {
        float alpha = 1;
        if (ToFloat(*it, alpha))
            object.AddFade().alpha = alpha;
        else
            place.Fault("\"fade\" is not a number");
    }
    if (auto it = node.find("image"); it != node.end()) ReadImage(*it, object, place);
    if (auto it = node.find("text"); it != node.end()) ReadText(*it, object, place);
    if (auto it = node.find("components"); it != node.end()) AttachComponents(*it, object, place);

    if (auto it = node.find("children"); it != node.end()) {
        // The object is complete by now, so a bad "children" costs only the children.
        if (!it->is_array()) return place.Fault("\"children\" is not a list");
        for (const Json& child : *it) BuildNode(child, scene, &object, depth + 1, "under " + place.what);
    }
}

// A named table of authored data, each entry read by `convert`; bad entries are logged and left out.
template <class T, class Convert>
std::vector<std::pair<std::string, T>> ReadTable(const Json& doc, const char* table, Convert convert,
                                                 const std::string& sceneName, const char* expected) {
    std::vector<std::pair<std::string, T>> out;
    auto it = doc.find(table);
    if (it == doc.end()) return out;
    Place place{sceneName, std::string("\"") + table + "\""};
    if (!it->is_object()) {
        place.Fault("not an object");
        return out;
    }
    for (const auto& [key, value] : it->items()) {
        // Made anew for each entry, since the last one may have been moved from.
        T item{};
        if (convert(value, item))
            out.emplace_back(key, std::move(item));
        else
            place.Fault("\"" + key + "\" is not " + expected);
    }
    return out;
}

// Follows BuildNode's depth limit and order without creating anything, and passes over inactive
// objects with all their children.
void CollectShownPictures(const Json& node, int depth, std::vector<std::string>& pictures) {
    if (depth > kMaxDepth || !node.is_object()) return;
    // Only a real false hides the subtree. With "active": 0 the object counts as shown, just as
    // BuildNode logs the bad value and keeps true.
    if (auto active = node.find("active"); active != node.end() && *active == false) return;
    if (const Json* picture = JsonRead::Member(JsonRead::Member(node, "image"), "picture"); picture && picture->is_string()) {
        const std::string& path = picture->get_ref<const std::string&>();
        // The search keeps each path once, in the order first met, parents before children.
        if (!path.empty() && std::find(pictures.begin(), pictures.end(), path) == pictures.end()) pictures.push_back(path);
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const Json& child : *children) CollectShownPictures(child, depth + 1, pictures);
}

bool ToCurve(const Json& value, Curve& out) {
    if (!value.is_array()) return false;
    std::vector<Keyframe> keys;
    for (const Json& key : value) {
        // Time and value, then the tangents, which default to flat.
        std::array<float, 4> k{0, 0, 0, 0};
        // A key has two to four numbers: [0.5, 1] becomes 0.5, 1, 0, 0. One bad key refuses the
        // whole curve; ReadTable then leaves it out, and Scene::curve answers its name with the
        // linear one.
        if (!ToFloats(key, k, 2)) return false;
        keys.push_back({k[0], k[1], k[2], k[3]});
    }
    out = Curve(std::move(keys));
    return true;
}

}  // namespace

// Writes to problem only on failure. True says nothing about the members inside, whose faults Load
// logs when it meets them.
bool SceneLoader::CheckFile(const std::string& name, std::string& problem) {
    const std::string relPath = "scenes/" + name + ".json";
    std::string text;
    if (!Content::ReadAll(relPath, text)) {
        problem = "cannot read the scene file " + Content::Where(relPath);
        return false;
    }
    // The scene is parsed when it loads; here only whether it will be an object is needed.
    if (!JsonRead::IsObjectText(text)) {
        problem = "the scene file " + Content::Where(relPath) + (text.empty() ? " is empty" : " is not a JSON object");
        return false;
    }
    return true;
}

// Any failure gives an empty list and no log line; Load reports the same faults when it reads the
// file.
std::vector<std::string> SceneLoader::ShownPictures(const std::string& name) {
    std::vector<std::string> pictures;
    std::string text;
    if (!Content::ReadAll("scenes/" + name + ".json", text)) return pictures;
    const Json doc = JsonRead::Parse(text);
    if (!doc.is_object()) return pictures;
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
        for (const Json& node : *objects) CollectShownPictures(node, 0, pictures);
    return pictures;
}

std::unique_ptr<Scene> SceneLoader::Load(int index, const std::string& name) {
    auto scene = std::make_unique<Scene>(index, name);
    const std::string relPath = "scenes/" + name + ".json";
    const std::string path = Content::Where(relPath);
    std::string text;
    if (!Content::ReadAll(relPath, text)) {
        Log::Info("scene " + name + ": cannot read " + path + "; the scene is empty");
        return scene;
    }
    Json doc = JsonRead::Parse(text);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Info("scene " + name + ": " + path + " is not a JSON object; the scene is empty");
        return scene;
    }
    CheckMembers(doc, std::array{"curves", "colors", "pictures", "values", "objects"}, Place{name, path});

    // The tables are filled before any object is built, so that a component can already look names
    // up in the scene while it is being attached.
    scene->curves_ = ReadTable<Curve>(doc, "curves", ToCurve, name, "a list of keys");
    scene->colors_ = ReadTable<Color>(doc, "colors", ToColor, name, "a colour");
    scene->pictures_ = ReadTable<std::string>(doc, "pictures", ToString, name, "a text");
    // Kept as JSON and moved out of doc, which is why doc is not const; the other members stay
    // intact for the objects below.
    if (auto it = doc.find("values"); it != doc.end()) {
        if (it->is_object())
            scene->values_ = std::move(*it);
        else
            Log::Info("scene " + name + ": \"values\" is not an object");
    }
    if (auto it = doc.find("objects"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Info("scene " + name + ": \"objects\" is not a list");
            return scene;
        }
        // The order of the list becomes the order of the scene's roots, which is also their
        // drawing order. A root that cannot be built is skipped and the next ones still load.
        for (const Json& node : *it) BuildNode(node, *scene, nullptr, 0, "a root");
    }
    return scene;
}
