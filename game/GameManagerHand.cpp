// The hand: dealing three pieces and building a piece's blocks in its slot; and the checkerboard
// of the board's empty cells.

#include "GameManager.h"
#include "RatingManager.h"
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
    const PieceShape& shape = BoardGame::Shape(piece_id);
    const float w = static_cast<float>(ShapeWidth(shape));
    const float h = static_cast<float>(ShapeHeight(shape));
    const float cw = cellWidth;
    for (int r = 0; r < ShapeHeight(shape); ++r)
        for (int c = 0; c < ShapeWidth(shape); ++c) {
            if (!IsBlock(shape, c, r)) continue;
            SceneObject& block = Instantiate(*blockTemplate, container);
            block.AddImage().picture = woodyCube;
            // Putting each block first leaves the children in reverse reading order, which the
            // drag code relies on: the last child is the piece's first block.
            block.SetAsFirstSibling();
            block.rect().sizeDelta = {cw, 1.15f * cw};
            block.rect().anchoredPosition = {(static_cast<float>(c) + 0.5f) * cw - w * cw / 2,
                                             h * cw / 2 - (static_cast<float>(r) + 0.5f) * cw};
        }
    container.rect().scale = {ratioBlock, ratioBlock};
}

void GameManager::SetColorOfCell(int x, int y) {
    if (!IsOnBoard({x, y})) return;
    Image* cell = cellImgs[x][y];
    if (!cell) return;
    cell->color = baseColorCell[(x % 2 == y % 2) ? 0 : 1];
}
