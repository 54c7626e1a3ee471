// The back key in the game scene: Android players expect it to close what is open and, in play,
// to pause.

#include "GameManager.h"
#include "RatingManager.h"

bool GameManager::OnBackPressed() {
    // The rate prompt closes only through its confirm button, and a lost game waits for its tap.
    if (ratingManager->isActive() || gameEnded) return true;
    // A piece held at that moment goes home first: nothing is left hanging over the open menu to
    // be laid when it closes.
    if (touchedPiece) SendHeldPieceHome();
    // Each toggle closes its panel when it is open; a panel still moving ignores the key as it
    // ignores the panel's buttons.
    if (statContainer->activeSelf())
        ToggleStatContainer();
    else
        TogglePauseMenu();
    return true;
}
