#pragma once
// The flight of one cleared block off the screen, as numbers only: a hop up, then a fall with a
// sideways drift and a spin. Kept apart from the scene so the title scene's demonstration can fly
// blocks the same way and the motion can be checked frame by frame without a scene.
//
// The rise is a step per frame, not per second, so a slower frame rate gives a lower hop and a
// slower fall; drift and spin are per second.

#include "Math.h"
#include "Ref.h"
#include "Sequence.h"

class SceneObject;

struct BlockFlight {
    // Once this low (100 units under the screen's lower edge) the block is out of sight.
    static constexpr float kOutOfSightY = -600;

    Vec2 blockPos;    // anchored position on the root surface, UI units
    float angle = 0;  // degrees about the screen normal
    float force = 10; // vertical step per frame, upwards positive
    float rot = 0;    // spin, degrees per second
    float side = 0;   // drift, units per second

    // A flight from where the block is, with its spin and then its drift drawn from the game's
    // random source.
    static BlockFlight Launch(Vec2 from, float angle);

    // Advances one frame of `dt` seconds. False, moving nothing, once the block is out of sight.
    bool Step(float dt);
};

// Flies `block` off the screen after `delay` seconds: it moves onto `surface` (a full-screen
// surface drawn above the board) keeping its place on screen, and is destroyed once out of sight. A block destroyed meanwhile (its scene ended) is never touched again.
Sequence FlyBlockOff(Ref<SceneObject> block, Ref<SceneObject> surface, float delay);
