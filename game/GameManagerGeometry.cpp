// Board layout and hit testing. Every position is in UI units of the root surface (UiSpace);
// board positions are relative to the board's centre, y upwards; cell (0, 0) is top left.

#include <cmath>

#include "GameManager.h"
#include "Scene.h"

void GameManager::SetBoxesTouchZone() {
    const float w = bottomContainer->size().x;
    const float hb = bottomContainer->size().y;
    const float hs = boxesContainer->size().y;
    const float s = boxes[1]->size().x;
    // The hand stands on the bottom of the screen's safe area, centred in it.
    const Vec2 at = bottomContainer->rect().anchoredPosition;
    const float bottomEdge = -UiSpace::kHeight / 2 + at.y;
    yBox = {hb + bottomEdge - hs, hb + bottomEdge};
    xBoxes[0] = {at.x - w / 2, at.x + s - w / 2};
    xBoxes[1] = {at.x - s / 2, at.x + s / 2};
    xBoxes[2] = {at.x + w / 2 - s, at.x + w / 2};
}

void GameManager::LayOutForScreen() {
    screenSizeUI = UiSpace::size();
    boardPadding = board->rect().anchoredPosition * -1;
    SetBoxesTouchZone();
}

void GameManager::RefitBoard() {
    // Not built yet: the board will be built at the current size.
    if (!cellRects[0][0]) return;
    // Fitted from scratch, never scaled from the last size, which may have been none at all.
    ReadBoardSizes();
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            SceneObject& cell = *cellRects[x][y];
            PlaceBlockInCoordinate(cell, x, y);
            cell.rect().sizeDelta = {cellWidth, cellWidth};
            if (SceneObject* block = gridRect[x][y].get()) {
                PlaceBlockInCoordinate(*block, x, y);
                block->rect().sizeDelta = {cellWidth, 1.15f * cellWidth};
            }
        }
    for (std::size_t slot = 0; slot < 3; ++slot)
        for (std::size_t i = 0; i < boxes[slot]->childCount(); ++i) {
            SceneObject& piece = boxes[slot]->child(i);
            PlacePieceBlocks(piece, BoardGame::Shape(game.boxPieceId[slot]));
            piece.rect().scale = {ratioBlock, ratioBlock};
        }
}

void GameManager::ReadBoardSizes() {
    boardWidth = board->size().x;
    cellWidth = boardWidth / kBoardSize;
    widthBlock = boxes[0]->size().x / 5;
    ratioBlock = widthBlock / cellWidth * 0.8f;
}

void GameManager::GenerateGrid() {
    ReadBoardSizes();
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            game.grid[x][y] = 0;
            SceneObject& cell = Instantiate(*cellTemplate, *board);
            cellRects[x][y] = &cell;
            cellImgs[x][y] = &cell.AddImage();
            SetColorOfCell(x, y);
            PlaceBlockInCoordinate(cell, x, y);
            cell.rect().sizeDelta = {cellWidth, cellWidth};
        }
}

Vec2 GameManager::pixelToUIVector2(Vec2 pixels) const { return UiSpace::FromPixels(pixels); }

int GameManager::hasTouchBox(Vec2 pos) const {
    if (!(pos.y > yBox[0] && pos.y < yBox[1])) return -1;
    for (int i = 0; i < 3; ++i) {
        const auto& zone = xBoxes[static_cast<std::size_t>(i)];
        if (pos.x > zone[0] && pos.x < zone[1]) return i;
    }
    return -1;
}

Vec2 GameManager::UIToPixelVector2(Vec2 ui) const { return UiSpace::ToPixels(ui); }

Vec2 GameManager::CellCentre(int x, int y) const {
    return {cellWidth * static_cast<float>(x) + (cellWidth / 2 - boardWidth / 2),
            boardWidth / 2 - cellWidth / 2 - cellWidth * static_cast<float>(y)};
}

void GameManager::PlaceBlockInCoordinate(SceneObject& rect, int x, int y) const {
    rect.rect().anchoredPosition = CellCentre(x, y);
}

namespace {
// Halfway values go to the even neighbour (2.5 -> 2, 3.5 -> 4): the default rounding mode. Far-off
// or undefined values (a zero-sized board) give a cell that is off the board, never an overflow.
int NearestCellIndex(float f) {
    if (!(std::fabs(f) < 1e6f)) return -1;
    return static_cast<int>(std::nearbyint(f));
}
}  // namespace

CellCoord GameManager::posToCoordinate(Vec2 pos) const {
    const float fx = (pos.x + boardWidth / 2 - cellWidth / 2) / cellWidth;
    const float fy = (boardWidth / 2 - pos.y - cellWidth / 2) / cellWidth;
    return {NearestCellIndex(fx), NearestCellIndex(fy)};
}

void GameManager::SortBlocksOrder() {
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = kBoardSize - 1; y >= 0; --y)
            if (game.grid[x][y] != 0)
                if (SceneObject* block = gridRect[x][y].get()) block->SetAsLastSibling();
}
