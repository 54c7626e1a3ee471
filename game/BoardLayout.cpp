#include "BoardLayout.h"

#include <algorithm>

#include "Json.h"
#include "OrvoManager.h"
#include "Scene.h"

namespace {
float NumberOr(const Json& value, float fallback) { return value.is_number() ? value.get<float>() : fallback; }

struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
};

// The safe area's margins in UI units. A margin is never more than a quarter of the screen, so a
// wrong report from the device cannot squeeze the board to nothing.
Insets SafeInsets() {
    const PixelRect area = OrvoManager::GetSafeArea();
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    const float units = UiSpace::pixelsPerUnit();
    if (!(units > 0)) return {};
    auto margin = [units](float pixels, float side) { return std::clamp(pixels, 0.0f, side / 4) / units; };
    return {margin(height - area.y - area.height, height), margin(area.y, height), margin(area.x, width),
            margin(width - area.x - area.width, width)};
}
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
    shrink(safe.left, safe.right, 2 * half - 2 * margin - half);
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
    const float boardY = std::max(std::min(designedBoardY_ - safe.top, highestTop - boardSide / 2), lowestBottom + boardSide / 2);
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

    // Panels are made for a common phone; on a narrower screen each is drawn smaller as a whole.
    const float panelRoom = width - 2 * NumberOr(scene.value("panelMargin"), 10);
    if (const Json& panels = scene.value("panelsFitWidth"); panels.is_array())
        for (const Json& name : panels)
            if (SceneObject* panel = name.is_string() ? scene.Require(name.get<std::string>()) : nullptr) {
                const float designed = panel->rect().sizeDelta.x;
                const float scale = designed > panelRoom && panelRoom > 0 ? panelRoom / designed : 1;
                panel->rect().scale = {scale, scale};
            }
}
