#pragma once
// The boot scene's controller: fixes the frame rate, starts the host services bridge and moves on
// to the title scene.

#include "Component.h"

class Init : public Component {
public:
    void OnStart() override;
    Sequence WaitToLaunchMenuScene();
};
