/*
 * Flies a cleared block off the screen: a coroutine waits, reparents the block, then copies each
 * step of a numeric flight onto it.
 */
#include "BlockFlight.h"

#include "Random.h"
#include "SceneObject.h"
#include "Time.h"

BlockFlight BlockFlight::Launch(Vec2 from, float angle) {
    BlockFlight flight;
    flight.blockPos = from;
    flight.angle = angle;
    flight.rot = Random::Range(-800.0f, 800.0f);
    flight.side = Random::Range(-500.0f, 500.0f);
    return flight;
}

// Moves by the current force before reducing it: at 60 frames a second force drops about 0.83 a
// frame, so twelve steps climb about 65 units before the fall.
bool BlockFlight::Step(float dt) {
    if (blockPos.y <= kOutOfSightY) return false;
    blockPos.y += force;
    blockPos.x += side * dt;
    angle += rot * dt;
    force -= 50 * dt;
    return true;
}

Sequence FlyBlockOff(Ref<SceneObject> block, Ref<SceneObject> surface, float delay) {
    co_await Wait(delay);
    SceneObject* flying = block.get();
    SceneObject* above = surface.get();
    if (!flying || !above) co_return;
    flying->SetParent(above, true);
    BlockFlight flight = BlockFlight::Launch(flying->rect().anchoredPosition, flying->rect().rotation);
    while (flight.Step(Time::deltaTime())) {
        flying->rect().rotation = flight.angle;
        flying->rect().anchoredPosition = flight.blockPos;
        co_await NextFrame();
        // The block may be destroyed during the wait, so its pointer is fetched afresh each frame.
        flying = block.get();
        if (!flying) co_return;
    }
    Destroy(*flying);
}
