// The wood theme of the game scene. Whatever the scene's editor put on the board, the slots, the
// header, the panels and the buttons, they are dressed in the wood pictures and the wood colour
// here, once, when the game scene is created.

#include "GameManager.h"
#include "Json.h"
#include "Scene.h"

namespace {
// Turns a field name into the name of the scene object to dress. A string entry names it directly,
// whatever the index; a list entry is read at the index. Anything else falls back to the field's
// own name: with {"bottomBoxes": ["a", "b"]}, index 1 gives "b" and index 2 gives "bottomBoxes".
std::string TargetName(const Json& targets, std::string_view field, std::size_t index) {
    // Targets that are not an object yield end() here, so the next test takes the fallback.
    const auto named = targets.is_object() ? targets.find(field) : targets.end();
    if (named == targets.end()) return std::string(field);
    if (named->is_string()) return named->get<std::string>();
    if (named->is_array() && index < named->size() && (*named)[index].is_string())
        return (*named)[index].get<std::string>();
    return std::string(field);
}
}  // namespace

// The index matters only where the scene's entry for the field is a list.
Image& GameManager::NeedWoodImage(std::string_view field, std::size_t index) {
    return NeedImage(TargetName(gameObject().scene()->value("woodTargets"), field, index));
}

TextLabel& GameManager::NeedWoodLabel(std::string_view field, std::size_t index) {
    return NeedLabel(TargetName(gameObject().scene()->value("woodTargets"), field, index));
}

// Must run before SetWoody, which uses the pictures and dereferences the pointers gathered here.
void GameManager::FindWoodReferences() {
    const Scene& scene = *gameObject().scene();
    woodyBG = scene.picture("woodyBG");
    bg3 = scene.picture("bg3");
    bg4 = scene.picture("bg4");
    woodyBorder = scene.picture("woodyBorder");
    woodyHole = scene.picture("woodyHole");
    woodyPanel = scene.picture("woodyPanel");
    woodyCircle = scene.picture("woodyCircle");

    bgImg = &NeedWoodImage("bgImg");
    // The array's size sets how many names are looked up; a list that is too short sends the
    // remaining slots to the object called "bottomBoxes".
    for (std::size_t i = 0; i < bottomBoxes.size(); ++i) bottomBoxes[i] = &NeedWoodImage("bottomBoxes", i);
    mainBoard = &NeedWoodImage("mainBoard");
    boardBorder = &NeedWoodImage("boardBorder");
    for (std::size_t i = 0; i < woodyHoles.size(); ++i) woodyHoles[i] = &NeedWoodImage("woodyHoles", i);
    topPanel = &NeedWoodImage("topPanel");
    topPanelTuto = &NeedWoodImage("topPanelTuto");
    settingsImg = &NeedWoodImage("settingsImg");
    cupImg = &NeedWoodImage("cupImg");
    for (std::size_t i = 0; i < woodyTexts.size(); ++i) woodyTexts[i] = &NeedWoodLabel("woodyTexts", i);
    lostWoodyContainer = &NeedWoodImage("lostWoodyContainer");
    restartBtnWoody = &NeedWoodImage("restartBtnWoody");
    for (std::size_t i = 0; i < settingsImgs.size(); ++i) settingsImgs[i] = &NeedWoodImage("settingsImgs", i);
}

void GameManager::SetWoody() {
    bgImg->picture = woodyBG;
    for (Image* box : bottomBoxes) box->picture = bg4;
    mainBoard->picture = bg3;
    // White leaves the picture's own colours untinted.
    mainBoard->color = {1, 1, 1, 1};
    // Empty cells of the first colour almost vanish over the wood board.
    baseColorCell[0].a = 0.08f;
    boardBorder->picture = woodyBorder;
    for (Image* hole : woodyHoles) hole->picture = woodyHole;
    topPanel->picture = woodyPanel;
    topPanelTuto->picture = woodyPanel;
    // The gear and cup keep the pictures they have; only their tint changes.
    settingsImg->color = woodyColor;
    cupImg->color = woodyColor;
    for (TextLabel* text : woodyTexts) text->SetColor(woodyColor);
    lostWoodyContainer->picture = bg3;
    restartBtnWoody->picture = woodyCircle;
    for (Image* button : settingsImgs) button->picture = woodyCircle;
    Image& praiseBox = textPraiseContainer->AddImage();
    // Colour channels run from 0 to 1, so 120 becomes about 0.47; the float literals prevent an
    // integer division that would give 0.
    praiseBox.color = {120.0f / 255, 65.0f / 255, 30.0f / 255, 1};
    // Without a label below the container, only its box is coloured.
    if (TextLabel* praise = FirstTextLabel(*textPraiseContainer)) praise->SetColor(woodyColor);
}
