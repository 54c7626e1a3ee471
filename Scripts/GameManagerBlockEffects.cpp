// What a cleared line's blocks do as they leave the board, and the clear sounds that go with them.
// Each flight owns its block and its numbers; nothing is kept on the controller, so any number fly
// at once and the flights of two quick clears overlap.

#include "BlockFlight.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "Time.h"

Sequence GameManager::DestroyBlockOnBoard(Ref<SceneObject> rect, float delay, int /*colorIndex*/) {
    co_await Wait(delay);
    SceneObject* block = rect.get();
    if (!block) co_return;
    // Out of the board and above everything, the hand and a piece laid meanwhile included.
    block->SetParent(mainCanvas, true);
    BlockFlight flight = BlockFlight::Launch(block->rect().anchoredPosition, block->rect().rotation);
    while (flight.Step(Time::deltaTime())) {
        block->rect().rotation = flight.angle;
        block->rect().anchoredPosition = flight.blockPos;
        co_await NextFrame();
        block = rect.get();
        if (!block) co_return;
    }
    Destroy(*block);
}

Sequence GameManager::PlaySoundWithDelay(float delay) {
    co_await Wait(delay);
    sound->PlaySound("destroy", 0.5f);
}
