// What a cleared line's blocks do as they leave the board, and the clear sounds that go with them.
// Each flight owns its block and its numbers; nothing is kept on the controller, so any number fly
// at once and the flights of two quick clears overlap.

#include <utility>

#include "BlockFlight.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "Time.h"

// Out of the board and above everything, the hand and a piece laid meanwhile included.
Sequence GameManager::DestroyBlockOnBoard(Ref<SceneObject> rect, float delay, int /*colorIndex*/) {
    return FlyBlockOff(std::move(rect), flightLayer->ref(), delay);
}

Sequence GameManager::PlaySoundWithDelay(float delay) {
    co_await Wait(delay);
    sound->PlaySound("destroy", 0.5f);
}
