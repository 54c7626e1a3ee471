#include "BoardLayout.h"

#include <algorithm>

#include "GameManager.h"
#include "Json.h"
#include "SafeInsets.h"
#include "Scene.h"

namespace {
float NumberOr(const Json& value, float fallback) { return value.is_number() ? value.get<float>() : fallback; }

// How far above the lift from the top of a slot the board's bottom edge stays, so that a press and
// release without a move sends the piece back, whatever the rounding.
constexpr float kClearOfTheLift = 10;

// Insets so deep that the board would be less than half the screen's width are made shallower,
// each pair in proportion: a board too small to play on is worse than one under a notch.
Insets KeepHalfTheWidthForTheBoard(Insets safe, float margin, float maxSide) {
    const float half = UiSpace::size().x / 2;
    const auto shrink = [](float& a, float& b, float room) {
        const float sum = a + b;
        if (sum <= room) return;
        const float factor = room > 0 ? room / sum : 0;
        a *= factor;
        b *= factor;
    };
    shrink(safe.top, safe.bottom, maxSide - half);
    shrink(safe.left, safe.right, half - 2 * margin);
    return safe;
}
}  // namespace

void BoardLayout::OnCreate() {
    if (const SceneObject* board = gameObject().scene()->Require("board")) designedBoardY_ = board->rect().anchoredPosition.y;
    Fit();
}

void BoardLayout::Fit() {
    Scene& scene = *gameObject().scene();
    SceneObject* board = scene.Require("board");
    SceneObject* hand = scene.Require("bottomContainer");
    if (!board || !hand) return;

    const float margin = NumberOr(scene.value("boardMargin"), 20);
    const float maxSide = NumberOr(scene.value("boardMaxWidth"), 500);
    const Insets safe = KeepHalfTheWidthForTheBoard(SafeInsets(), margin, maxSide);
    const float width = UiSpace::size().x - safe.left - safe.right;
    const float centreX = (safe.left - safe.right) / 2;
    const float boardSide = std::max(0.0f, std::min({width - 2 * margin, maxSide - safe.top - safe.bottom}));
    // The board's edges stay where a full-size board's would be, moved in by the safe margins, and
    // a smaller board sits where the design puts it.
    const float highestTop = designedBoardY_ + maxSide / 2 - safe.top;
    const float lowestBottom = designedBoardY_ - maxSide / 2 + safe.bottom;
    float boardY = std::max(std::min(designedBoardY_ - safe.top, highestTop - boardSide / 2), lowestBottom + boardSide / 2);
    // On a screen taller than the design the board is narrower than the room between the header and
    // the hand: it moves down towards the middle of that room, but only so far that a piece lifted
    // from the top of its slot is still held below the board's bottom edge.
    if (const SceneObject* header = scene.Find("topPanel")) {
        const float headerBottom = UiSpace::kHeight / 2 - safe.top - header->rect().sizeDelta.y;
        const float handTop = -UiSpace::kHeight / 2 + safe.bottom + hand->rect().sizeDelta.y;
        const float lowestForTheLift = handTop + GameManager::kLiftAboveFinger.y + kClearOfTheLift + boardSide / 2;
        boardY = std::min(boardY, std::max((headerBottom + handTop) / 2, lowestForTheLift));
    }
    board->rect().sizeDelta = {boardSide, boardSide};
    board->rect().anchoredPosition = {centreX, boardY};

    // The frame lies over the board's edge, its rounded inner corners over the edge cells'.
    if (SceneObject* frame = scene.Find("boardFrame")) {
        const float grow = NumberOr(scene.value("boardFrameGrow"), 20);
        frame->rect().sizeDelta = {boardSide + 2 * grow, boardSide + 2 * grow};
        frame->rect().anchoredPosition = board->rect().anchoredPosition;
    }
    hand->rect().sizeDelta.x = std::min(width - 2 * margin, NumberOr(scene.value("handMaxWidth"), 600));
    hand->rect().anchoredPosition = {centreX, safe.bottom};
    if (SceneObject* header = scene.Find("topPanel")) {
        header->rect().sizeDelta.x = -(safe.left + safe.right);
        header->rect().anchoredPosition = {centreX, -safe.top};
    }

    // Panels are made for a common phone; on a narrower or shorter safe area each is drawn smaller
    // as a whole. They rest at the screen's centre, so the deeper margin of each pair sets the room.
    const float panelMargin = NumberOr(scene.value("panelMargin"), 10);
    const Vec2 panelRoom{UiSpace::size().x - 2 * std::max(safe.left, safe.right) - 2 * panelMargin,
                         UiSpace::kHeight - 2 * std::max(safe.top, safe.bottom) - 2 * panelMargin};
    if (const Json& panels = scene.value("panelsFitWidth"); panels.is_array())
        for (const Json& name : panels)
            if (SceneObject* panel = name.is_string() ? scene.Require(name.get<std::string>()) : nullptr) {
                const Vec2 designed = panel->rect().sizeDelta;
                float scale = 1;
                if (designed.x > panelRoom.x && panelRoom.x > 0) scale = panelRoom.x / designed.x;
                if (designed.y > panelRoom.y && panelRoom.y > 0) scale = std::min(scale, panelRoom.y / designed.y);
                panel->rect().scale = {scale, scale};
            }
}
