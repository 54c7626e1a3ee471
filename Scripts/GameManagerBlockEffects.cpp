// What a cleared line's blocks do as they leave the board, and the clear sounds that go with them.
// For now a cleared block goes at once instead of flying off after its delay.

#include "GameManager.h"
#include "SoundManager.h"

Sequence GameManager::DestroyBlockOnBoard(Ref<SceneObject> rect, float /*delay*/, int /*colorIndex*/) {
    if (SceneObject* block = rect.get()) Destroy(*block);
    co_return;
}

Sequence GameManager::PlaySoundWithDelay(float delay) {
    co_await Wait(delay);
    sound->PlaySound("destroy", 0.5f);
}
