#pragma once
// Draws the scenes' UI trees onto an SDL renderer: roots in order, parent before children,
// children in order, hidden subtrees skipped. Engine-internal.

#include <SDL.h>

#include "LabelTextures.h"
#include "Math.h"
#include "PictureTextures.h"

class SceneObject;
struct Color;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* target) : target_(target), pictures_(target), labels_(target) {}

    // Clears the target and draws everything shown, at the current screen size.
    void Draw();

private:
    void DrawTree(SceneObject& object, float parentAlpha);
    void DrawText(SceneObject& object, const TextLabel& label, float alpha);
    // Draws `texture` over the part of `object`'s rectangle centred at `localCentre` (its own units,
    // origin at its pivot) and `localSize` big, with the object's scale, rotation and flips.
    void DrawQuad(SDL_Texture* texture, const SceneObject& object, Vec2 localCentre, Vec2 localSize, Color color,
                  float alpha);

    SDL_Renderer* target_;
    PictureTextures pictures_;
    LabelTextures labels_;
    float pixelsPerUnit_ = 1;
};
