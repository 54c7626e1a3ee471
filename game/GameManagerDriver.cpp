// What the headless driver reads from a running game: its state, and where to press and release
// to drag a hand piece onto a cell.

#include "GameManager.h"

void GameManager::Dump(Json& out) {
    out["score"] = game.currentScore;
    out["shownScore"] = currentScoreText->text();
    // The board and the hand read exactly as in the saved game.
    Json record = SavedGameRecord(game.Record());
    out["grid"] = std::move(record["grid"]);
    out["box"] = std::move(record["box"]);
    out["gamePaused"] = static_cast<bool>(gamePaused);
    out["gameEnded"] = gameEnded;
    out["isOnTutorial"] = game.isOnTutorial;
    out["tutorialStep"] = tutorialStep;
}

bool GameManager::DragPoints(int slot, int col, int row, Vec2& fromPixels, Vec2& toPixels) {
    if (slot < 0 || slot > 2 || !IsOnBoard({col, row}) || !game.boxHasPiece[static_cast<std::size_t>(slot)]) return false;
    const SceneObject& box = *boxes[static_cast<std::size_t>(slot)];
    if (box.childCount() == 0) return false;
    const SceneObject& piece = box.child(box.childCount() - 1);
    if (piece.childCount() == 0) return false;
    // The container's last child is the piece's first block in reading order, the one to aim.
    const Vec2 firstBlock = piece.child(piece.childCount() - 1).rect().anchoredPosition;

    const auto zone = xBoxes[static_cast<std::size_t>(slot)];
    const Vec2 pressAt{(zone[0] + zone[1]) / 2, (yBox[0] + yBox[1]) / 2};
    // The drop puts the container at the finger + the lift, so aim the finger below the cell.
    const Vec2 releaseAt = CellCentre(col, row) - boardPadding - firstBlock - kLiftAboveFinger;
    fromPixels = UIToPixelVector2(pressAt);
    toPixels = UIToPixelVector2(releaseAt);
    return true;
}
