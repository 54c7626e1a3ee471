#pragma once
// Draws the scenes' UI trees onto an SDL renderer: roots in order, parent before children,
// children in order, hidden subtrees skipped. A frame is first worked out as a list of quads, in
// one walk that hands each object's screen placement down to its children; a list equal to the
// last one drawn need not be drawn again. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LabelTextures.h"
#include "Math.h"
#include "PictureSlices.h"
#include "PictureTextures.h"

class SceneObject;
struct Color;
struct Image;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* target)
        : target_(target), pictures_(target), labels_(target), slices_(PictureSlices::Load()) {}

    // Works out what the screen shows now; true when that differs from what was last drawn.
    bool Prepare();
    // Clears the target and draws what Prepare worked out.
    void Render();
    // The next Prepare reports a change whatever it finds (the window lost what it showed).
    void ForgetDrawn() { drawnValid_ = false; }

private:
    // Where an object's rectangle lies on the root surface: a local point p (origin at the pivot)
    // is at origin + axisX * p.x + axisY * p.y.
    struct Placement {
        Vec2 origin;
        Vec2 axisX{1, 0};
        Vec2 axisY{0, 1};
        Vec2 scale{1, 1};  // product of the scales from the root down
        float rotation = 0;  // sum of the rotations from the root down, degrees
        Vec2 size;
        Vec2 pivot{0.5f, 0.5f};
        float alpha = 1;
    };
    struct Quad {
        SDL_Texture* texture;
        SDL_Rect src;  // the part of the texture drawn, in its pixels
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        SDL_Color color;
    };

    // A picture as the walk draws it: its textures (its own size first, then the smaller copies),
    // and its borders when it stretches like a frame.
    struct Picture {
        const PictureLevels* levels;
        const SliceBorders* borders;  // nullptr: drawn whole
    };

    void Walk(SceneObject& object, const Placement* parent);
    // Adds the picture over the placement's whole rectangle: in one quad, or in nine that keep its
    // borders at one size.
    void AddPicture(const Picture& picture, const Placement& placement, Color color);
    void AddText(SceneObject& object, const TextLabel& label, const Placement& placement);
    // Where a quad's edges may fall: anywhere, or (unless it is turned) on whole pixels, so that
    // the pieces of one picture meet without a seam.
    enum class Edges { AsPlaced, OnWholePixels };
    // Adds the `src` part of `texture` over the part of the rectangle centred at `localCentre` (its
    // own units, origin at its pivot) and `localSize` big, with the placement's scale, rotation and
    // flips.
    void AddQuad(SDL_Texture* texture, SDL_Rect src, const Placement& placement, Vec2 localCentre, Vec2 localSize,
                 Color color, Edges edges = Edges::AsPlaced);
    static bool SameQuads(const std::vector<Quad>& a, const std::vector<Quad>& b);
    // The picture of the next image of the walk, resolved by its path only when it is not the
    // image (and path) that came at the same point of the last frame's walk.
    const Picture& PictureOf(const Image& image);
    Picture Resolve(const std::string& path);

    SDL_Renderer* target_;
    PictureTextures pictures_;
    LabelTextures labels_;
    PictureSlices slices_;
    float pixelsPerUnit_ = 1;
    float screenHeight_ = 0;
    struct PictureSlot {
        const Image* image;
        std::string path;
        Picture picture;
    };
    std::vector<PictureSlot> pictureSlots_;  // in walk order, as the last frame met the images
    std::size_t nextPictureSlot_ = 0;
    std::vector<Quad> quads_;  // this frame's
    std::vector<Quad> drawn_;  // the last frame's drawn
    // Textures made or freed since: a freed texture's address may come back holding other pixels.
    std::uint64_t drawnTextureChanges_ = 0;
    bool drawnValid_ = false;
};
