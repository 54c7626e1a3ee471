/*
 * Sizes the board and the hand area from the UI width, leaving both untouched if either is not
 * found.
 */
#include "BoardLayout.h"

#include <algorithm>

#include "Json.h"
#include "Scene.h"

namespace {
float NumberOr(const Json& value, float fallback) { return value.is_number() ? value.get<float>() : fallback; }
}  // namespace

void BoardLayout::Fit() {
    Scene& scene = *gameObject().scene();
    SceneObject* board = scene.Require("board");
    SceneObject* hand = scene.Require("bottomContainer");
    if (!board || !hand) return;

    const float width = UiSpace::size().x;
    const float margin = NumberOr(scene.value("boardMargin"), 20);
    // With the defaults, a width of 500 gives 500 - 40 = 460, while 700 gives 660, cut to 540.
    const float boardSide = std::min(width - 2 * margin, NumberOr(scene.value("boardMaxWidth"), 540));
    board->rect().sizeDelta = {boardSide, boardSide};
    hand->rect().sizeDelta.x = std::min(width - 2 * margin, NumberOr(scene.value("handMaxWidth"), 600));
}
