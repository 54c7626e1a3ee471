// The statistics panel: the player's period bests and standings. There is no panel yet; the score
// submission still asks for its texts to be set when an answer arrives.

#include "GameManager.h"

void GameManager::SetStatText() {}
