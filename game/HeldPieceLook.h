#pragma once
// How a held piece looks, drawn on top of what the drag does, which it only reads: a soft shadow
// under each of its blocks, so that it stands off the blocks it passes over, and a bright mark on
// each cell the drop would fill, over the drag's own tint of those cells, so that the landing place
// reads on the dark board as well as beside light blocks. Its object comes after the game
// controller's in the scene, so it follows the piece in the same frame the controller moved it.

#include <vector>

#include "Component.h"

class GameManager;
class SceneObject;

class HeldPieceLook : public Component {
public:
    void OnStart() override;
    void OnUpdate() override;

private:
    void FollowBlocks();
    void MarkLandingCells();

    GameManager* game_ = nullptr;
    // Made in the scene, one for each block a piece can have; hidden when not in use.
    std::vector<SceneObject*> shadows_;
    std::vector<SceneObject*> marks_;
};
