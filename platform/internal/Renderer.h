#pragma once
// Draws the scenes' UI trees onto an SDL renderer: roots in order, parent before children,
// children in order, hidden subtrees skipped. A frame is first worked out as a list of quads, in
// one walk that hands each object's screen placement down to its children; a list equal to the
// last one drawn need not be drawn again. The quads of subtrees the scene marks as still are drawn
// through cached layers (see CachedLayers.h), so that a frame in motion redraws only what moves.
// Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "CachedLayers.h"
#include "LabelTextures.h"
#include "Math.h"
#include "PictureSlices.h"
#include "PictureTextures.h"
#include "Quad.h"
#include "TurnedSprites.h"

class SceneObject;
struct Color;
struct Image;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* target)
        : target_(target), pictures_(target), labels_(target), slices_(PictureSlices::Load()), layers_(target), sprites_(target) {}

    // Works out what the screen shows now; true when that differs from what was last drawn.
    bool Prepare();
    // Clears the target and draws what Prepare worked out.
    void Render();
    // The next Prepare reports a change whatever it finds, and every cached layer is composed anew
    // (the window lost what it showed, or its textures).
    void ForgetDrawn() {
        drawnValid_ = false;
        layers_.Forget();
        sprites_.Forget();
    }
    // How many times a cached layer was composed whole, and mended in part, since the start.
    std::uint64_t layerCompositions() const { return layers_.compositions(); }
    std::uint64_t layerMends() const { return layers_.mends(); }
    std::uint64_t layerTexturesMade() const { return layers_.texturesMade(); }
    // How many turned pictures are kept turned.
    std::size_t turnedSprites() const { return sprites_.kept(); }
    // What the last Prepare worked out, in the order it is drawn.
    std::span<const Quad> quads() const { return quads_; }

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
        bool cached = false;  // the object's own quads go to a cached layer
        bool childrenCached = false;  // and its children's, unless they say otherwise
    };

    // A picture as the walk draws it: its textures (its own size first, then the smaller copies),
    // and its borders when it stretches like a frame.
    struct Picture {
        const PictureLevels* levels;
        const SliceBorders* borders;  // nullptr: drawn whole
    };

    void Walk(SceneObject& object, const Placement* parent);
    // Where the run of quads from `from` that are, or are not, drawn through layers ends.
    std::size_t RunEnd(std::size_t from, bool cached) const;
    // A quad drawn straight onto the screen (a turned one from its kept sprite where there is one).
    void DrawLoose(const Quad& q);
    // Whether any live quad waiting for the layer being joined, or any of `live`, touches a quad of
    // the still run of `runLength` quads from `runStart` in this frame's list.
    bool Touch(std::span<const Quad> live, std::size_t runLength, std::size_t runStart) const;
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
    void AddQuad(SDL_Texture* texture, std::uint64_t textureSerial, SDL_Rect src, const Placement& placement,
                 Vec2 localCentre, Vec2 localSize, Color color, Edges edges = Edges::AsPlaced, bool opaque = false);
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
    std::vector<Quad> joined_;  // still runs drawn as one layer; reused
    std::vector<std::size_t> liveAfter_;  // the live quads drawn after it, by their place in quads_
    bool drawnValid_ = false;
    CachedLayers layers_;
    TurnedSprites sprites_;
};
