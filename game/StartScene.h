#pragma once
// The title scene's controller. A player who has not finished the tutorial goes straight on to the
// game scene; anyone else sees the title slide in, a finger lay a piece on a small board whose
// blocks then fly off, and the Play button.

#include <string>
#include <vector>

#include "Component.h"
#include "Curve.h"

class SoundManager;

class StartScene : public Component {
public:
    void OnCreate() override;
    void OnStart() override;

    // The Play button.
    void StartGame();

    Sequence ShowMainMenu();
    Sequence LaunchMainScene(bool addDelay);
    Sequence ShowTitle();
    Sequence HideFinger();
    // Sends one block of the demonstration off the small board.
    void DestroyBlockOnBoard(SceneObject& rect);

    SceneObject* loadingText = nullptr;
    SceneObject* menuContainer = nullptr;
    SceneObject* titleCanvas = nullptr;
    SceneObject* puzzleText = nullptr;
    SceneObject* zeltoText = nullptr;
    std::vector<SceneObject*> fingerBlocs;
    std::vector<SceneObject*> blocs;
    SceneObject* finger = nullptr;
    Image* fingerImg = nullptr;
    SceneObject* playBtn = nullptr;
    Curve fingerMvtAC;
    Curve titleAC;
    Curve playBtnAC;
    SoundManager* sound = nullptr;

    // The wood theme: the pictures and colour, and what they dress.
    std::string woodyBlock, woodyPanel, woodyCircle;
    Color woodyColor;
    std::vector<Image*> blockImgs;
    Image* topPannel = nullptr;
    Image* playBtnImg = nullptr;
    SceneObject* woodyBG = nullptr;
    SceneObject* nonWoodyBg = nullptr;

private:
    SceneObject& Need(const std::string& name);
    // The objects named by the scene's list `listName`.
    std::vector<SceneObject*> NeedList(const char* listName);
    // Dresses the title in the wood pictures and colour, whatever the scene's editor gave it.
    void SetWoody();
    // Stands in for the block flight until the game's own flight is shared with the title scene:
    // the block fades out where it is.
};
