#pragma once
// Fits the game scene to the screen's width, which varies with the phone's aspect ratio while the
// height is always the same number of UI units: a square board and the hand area below it, each
// within the side margins and no wider than its maximum, the frame around the board, and the
// header and the hand inside the screen's safe area, the panels no wider or taller than it (clear of notches, rounded corners and the
// gesture bar). Must be created before the game controller, which reads these sizes when it is
// created and again after the screen changed size.
// Supported screens run from 3:4 (tablets) to 9:21 (tall phones). On all of them a piece lifted
// from anywhere in its slot is held, 160 units above the finger, below the board's bottom edge, so
// a press and release without a move always sends it back: the scene keeps the board at most 500
// units wide, just under the header, and the slots' touch band 175 units high at the bottom; what
// the safe area takes off the top and the bottom comes off the board's side.

#include "Component.h"

class BoardLayout : public Component {
public:
    void OnCreate() override;
    void OnScreenResized() override { Fit(); }

private:
    void Fit();
    // Where the scene puts the board's centre when the whole screen is safe.
    float designedBoardY_ = 0;
};
