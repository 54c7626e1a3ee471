#pragma once
// The rate prompt of the game scene. The component sits on the prompt panel, so it is active
// exactly while the prompt is shown; the hand dealer keeps the game paused while it is.

#include "Component.h"

class RatingManager : public Component {
public:
    // Called when a fresh game begins; true when the prompt opens.
    bool ShowRating();
};
