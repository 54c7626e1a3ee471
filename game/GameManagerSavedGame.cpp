// The game in progress under "currentGame": the rules value writes and reads the record; here its
// blocks and pieces are put back on the board and in the hand.

#include "GameManager.h"
#include "StoredData.h"

void GameManager::SaveGame() {
    // The tutorial writes its own positions; its boards, and the empty one it ends on, are no game
    // to come back to.
    if (gameEnded || game.isOnTutorial) return;
    StoredData::KeepSavedGame(game.SavedGameText());
}

bool GameManager::LoadGame() {
    const std::optional<std::string> saved = StoredData::SavedGame();
    if (!saved) return false;
    if (!game.LoadSavedGame(*saved)) {
        StoredData::DeleteSavedGame();
        return false;
    }

    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            if (game.grid[x][y] == 0) continue;
            SceneObject& block = Instantiate(*blockTemplate, *board);
            block.AddImage().picture = woodyCube;
            block.rect().sizeDelta = {cellWidth, 1.15f * cellWidth};
            PlaceBlockInCoordinate(block, x, y);
            gridRect[x][y] = block.ref();
        }
    SortBlocksOrder();

    for (std::size_t slot = 0; slot < 3; ++slot)
        if (game.boxHasPiece[slot]) DisplayPieceInBox(game.boxPieceId[slot], static_cast<int>(slot));
    return true;
}

void GameManager::OnApplicationPause(bool paused) {
    applicationPaused = paused;
    if (paused) SaveGame();
}
