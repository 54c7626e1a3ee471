/*
 * Launch draws a random spin and sideways speed, and Step advances them until the flight ends.
 */
#include "BlockFlight.h"

#include "Random.h"

BlockFlight BlockFlight::Launch(Vec2 from, float angle) {
    BlockFlight flight;
    flight.blockPos = from;
    flight.angle = angle;
    flight.rot = Random::Range(-800.0f, 800.0f);
    flight.side = Random::Range(-500.0f, 500.0f);
    return flight;
}

bool BlockFlight::Step(float dt) {
    // Tested before moving, so the step that crosses the limit still returns true.
    if (blockPos.y <= kOutOfSightY) return false;
    blockPos.y += force;
    blockPos.x += side * dt;
    angle += rot * dt;
    force -= 50 * dt;
    return true;
}
