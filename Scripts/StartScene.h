#pragma once
// The title scene's controller. A player who has not finished the tutorial goes straight on to the
// game scene; anyone else gets the Play button.

#include "Component.h"

class StartScene : public Component {
public:
    void OnCreate() override;
    void OnStart() override;

    // The Play button.
    void StartGame();

    Sequence ShowMainMenu();
    Sequence LaunchMainScene(bool addDelay);

    SceneObject* loadingText = nullptr;
    SceneObject* menuContainer = nullptr;
    SceneObject* playBtn = nullptr;

private:
    SceneObject& Need(const char* name);
};
