#pragma once
// The boot scene's controller: loads the player's bests for the day, week and month the
// application starts in, fixes the frame rate, starts the host services bridge and moves on to
// the title scene.

#include "Component.h"

class Init : public Component {
public:
    void OnCreate() override;
    void OnStart() override;
    Sequence WaitToLaunchMenuScene();
};
