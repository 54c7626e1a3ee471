// The wood theme of the board.

#include "GameManager.h"

void GameManager::SetWoody() {
    // Empty cells of the first colour almost vanish over the wood board.
    baseColorCell[0].a = 0.08f;
}
