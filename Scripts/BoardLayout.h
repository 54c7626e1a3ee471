#pragma once
// Fits the game scene to the screen's width, which varies with the phone's aspect ratio while the
// height is always the same number of UI units: a square board and the hand area below it, each
// within the side margins and no wider than its maximum. Must be created before the game
// controller, which reads these sizes when it is created and again after the screen changed size.

#include "Component.h"

class BoardLayout : public Component {
public:
    void OnCreate() override { Fit(); }
    void OnScreenResized() override { Fit(); }

private:
    void Fit();
};
