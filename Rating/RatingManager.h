#pragma once
// The rate prompt of the game scene: every tenth fresh game, until the player has given five
// stars, a panel with five stars slides in over a dimmed backdrop; five stars confirmed open the
// store's review page and stop the prompts for good. The component sits on the prompt panel, so
// it is active exactly while the prompt is shown; the game stays paused until it calls onClosed.

#include <array>
#include <functional>
#include <string>

#include "Component.h"
#include "Curve.h"
#include "SceneObject.h"
#include "Sequence.h"

class RatingManager : public Component {
public:
    void OnCreate() override;

    // Called when a fresh game begins; true when the prompt opens.
    bool ShowRating();
    // Star button n (1..5) pressed: the stars fill up to it and the confirm button shows.
    void ChoseStarRating(int starnumber);
    // The confirm button: closes the prompt and unpauses the game.
    void ConfirmRating();
    // The slide-in of the panel and the fade of its backdrop.
    Sequence ShowingRating();

    SceneObject* body = nullptr;
    Image* blackBG = nullptr;
    Curve smoothEnd;
    std::array<Image*, 5> starImgs{};
    std::string fullStar;
    std::string emptyStar;
    SceneObject* rateBtn = nullptr;
    // Called when the confirm button has closed the prompt: the game it held can go on.
    std::function<void()> onClosed;
    int given_rating = 0;
    // Fresh games between two prompts.
    int handCountShow = 10;

private:
    // The named part of the panel; a scene that lacks it gets a hidden stand-in (and a log line).
    SceneObject& Part(const std::string& name);
};
