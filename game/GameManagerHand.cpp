// The hand: dealing three pieces and building a piece's blocks in its slot; and the checkerboard
// of the board's empty cells.

#include <algorithm>

#include "GameManager.h"
#include "SoundManager.h"

Sequence GameManager::GenerateHand() {
    // The rules have dealt the whole hand already, so a save made mid-deal holds all three pieces.
    gamePaused.Hold(PauseReason::Deal);
    sound->PlaySound("woodyput", 0.8f);
    for (int box = 0; box < 3; ++box) {
        DisplayPieceInBox(game.boxPieceId[static_cast<std::size_t>(box)], box);
        co_await Wait(0.1f);
    }
    gamePaused.Release(PauseReason::Deal);
}

void GameManager::DisplayPieceInBox(int piece_id, int box) {
    if (!BoardGame::IsPieceId(piece_id) || box < 0 || box > 2) return;
    SceneObject& container = Instantiate(*pieceTemplate, *boxes[static_cast<std::size_t>(box)]);
    const ShapeBlocks blocks(BoardGame::Shape(piece_id));
    for (int i = 0; i < blocks.count; ++i) {
        SceneObject& block = Instantiate(*blockTemplate, container);
        block.AddImage().picture = woodyCube;
        // Putting each block first leaves the children in reverse reading order, which the drag
        // code relies on: the last child is the piece's first block.
        block.SetAsFirstSibling();
    }
    PlacePieceBlocks(container, BoardGame::Shape(piece_id));
    container.rect().scale = {ratioBlock, ratioBlock};
}

void GameManager::PlacePieceBlocks(SceneObject& container, const PieceShape& shape) const {
    const ShapeBlocks blocks(shape);
    const float cw = cellWidth;
    const float w = static_cast<float>(ShapeWidth(shape));
    const float h = static_cast<float>(ShapeHeight(shape));
    const std::size_t count = std::min(container.childCount(), static_cast<std::size_t>(blocks.count));
    for (std::size_t i = 0; i < count; ++i) {
        // The children run in reverse reading order.
        RectTransform& rect = container.child(container.childCount() - 1 - i).rect();
        const CellCoord o = blocks.offsets[i];
        rect.sizeDelta = {cw, 1.15f * cw};
        rect.anchoredPosition = {(static_cast<float>(o.x) + 0.5f) * cw - w * cw / 2,
                                 h * cw / 2 - (static_cast<float>(o.y) + 0.5f) * cw};
    }
}

void GameManager::SetColorOfCell(int x, int y) {
    if (!IsOnBoard({x, y})) return;
    Image* cell = cellImgs[x][y];
    if (!cell) return;
    cell->color = baseColorCell[(x % 2 == y % 2) ? 0 : 1];
}
