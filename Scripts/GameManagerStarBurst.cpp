// The star burst that marks a finished tutorial board and a move that clears two lines or more.

#include "GameManager.h"

Sequence GameManager::StarsAnimation(float /*scale*/) {
    // No star burst yet, so it never holds back the lose screen (isPraising stays false).
    co_return;
}
