// What the headless driver reads from a running game: its state, and where to press and release
// to drag a hand piece onto a cell.

#include "GameManager.h"

void GameManager::Dump(Json& out) {
    out["score"] = currentScore;
    out["shownScore"] = currentScoreText->text();
    Json rows = Json::array();
    for (int y = 0; y < kBoardSize; ++y) {
        Json row = Json::array();
        for (int x = 0; x < kBoardSize; ++x) row.push_back(grid[x][y]);
        rows.push_back(std::move(row));
    }
    out["grid"] = std::move(rows);
    Json box = Json::array();
    for (std::size_t slot = 0; slot < 3; ++slot) box.push_back(boxHasPiece[slot] ? boxPieceId[slot] : -1);
    out["box"] = std::move(box);
    out["gamePaused"] = gamePaused;
    out["gameEnded"] = gameEnded;
    out["isOnTutorial"] = isOnTutorial;
    out["tutorialStep"] = tutorialStep;
}

bool GameManager::DragPoints(int slot, int col, int row, Vec2& fromPixels, Vec2& toPixels) {
    if (slot < 0 || slot > 2 || !IsOnBoard({col, row}) || !boxHasPiece[static_cast<std::size_t>(slot)]) return false;
    const SceneObject& box = *boxes[static_cast<std::size_t>(slot)];
    if (box.childCount() == 0) return false;
    const SceneObject& piece = box.child(box.childCount() - 1);
    if (piece.childCount() == 0) return false;
    // The container's last child is the piece's first block in reading order, the one to aim.
    const Vec2 firstBlock = piece.child(piece.childCount() - 1).rect().anchoredPosition;

    const auto zone = xBoxes[static_cast<std::size_t>(slot)];
    const Vec2 pressAt{(zone[0] + zone[1]) / 2, (yBox[0] + yBox[1]) / 2};
    // The drop puts the container at the finger + 160 units, so aim the finger below the cell.
    const Vec2 releaseAt = CellCentre(col, row) - boardPadding - firstBlock - Vec2{0, 160};
    fromPixels = UIToPixelVector2(pressAt);
    toPixels = UIToPixelVector2(releaseAt);
    return true;
}
