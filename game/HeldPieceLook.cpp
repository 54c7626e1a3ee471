#include "HeldPieceLook.h"

#include <algorithm>

#include "GameManager.h"
#include "Scene.h"

namespace {
// Where the shadow falls from its block: down and to the right, as the wood is lit from the top
// left, in UI units at the piece's own scale.
constexpr Vec2 kShadowOffset{7, -13};
// The shadow picture is half as wide again as the block, its blur reaching past the block's edges.
constexpr float kShadowGrow = 1.5f;

void CollectChildren(SceneObject* layer, std::vector<SceneObject*>& out) {
    if (!layer) return;
    for (std::size_t i = 0; i < layer->childCount(); ++i) out.push_back(&layer->child(i));
}

void HideFrom(std::vector<SceneObject*>& objects, std::size_t first) {
    for (std::size_t i = first; i < objects.size(); ++i) objects[i]->SetActive(false);
}

// Puts `object`, a child of a full-screen layer anchored at its centre, over `area` on the screen.
void PlaceOver(SceneObject& object, Vec2 centre, Vec2 size) {
    object.rect().anchoredPosition = centre;
    object.rect().sizeDelta = size;
    object.SetActive(true);
}

Vec2 CentreOnScreen(const SceneObject& object) {
    return object.LocalToScreen((Vec2{0.5f, 0.5f} - object.rect().pivot) * object.size());
}
}  // namespace

void HeldPieceLook::OnStart() {
    Scene& scene = *gameObject().scene();
    if (SceneObject* controller = scene.Require("GameManager")) game_ = controller->GetComponent<GameManager>();
    CollectChildren(scene.Require("heldShadow"), shadows_);
    CollectChildren(scene.Require("landingMarks"), marks_);
    HideFrom(shadows_, 0);
    HideFrom(marks_, 0);
}

void HeldPieceLook::OnUpdate() {
    if (!game_) return;
    FollowBlocks();
    MarkLandingCells();
}

void HeldPieceLook::FollowBlocks() {
    std::size_t shown = 0;
    if (game_->touchedPiece) {
        const float scale = game_->touchedPiece->ScreenScale().x;
        // Entry 0 is the piece's container; the blocks follow it.
        for (std::size_t i = 1; i < game_->liftedBlocks.size() && shown < shadows_.size(); ++i) {
            const SceneObject& block = *game_->liftedBlocks[i];
            if (block.destroyed()) continue;
            const float side = block.size().x * std::abs(block.ScreenScale().x) * kShadowGrow;
            PlaceOver(*shadows_[shown++], CentreOnScreen(block) + kShadowOffset * scale, {side, side});
        }
    }
    HideFrom(shadows_, shown);
}

void HeldPieceLook::MarkLandingCells() {
    std::size_t shown = 0;
    if (game_->touchedPiece)
        for (int i = 0; i < game_->hoveredCellCount && shown < marks_.size(); ++i) {
            const CellCoord cell = game_->hoveredCell[static_cast<std::size_t>(i)];
            const SceneObject* rect = game_->cellRects[cell.x][cell.y];
            if (!rect) continue;
            const Vec2 scale = rect->ScreenScale();
            PlaceOver(*marks_[shown++], CentreOnScreen(*rect), rect->size() * scale);
        }
    HideFrom(marks_, shown);
}
