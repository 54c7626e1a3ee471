#pragma once
// The still parts of a frame kept between frames. A run of quads marked cached is composed once
// into a render target covering the pixels it touches, and then drawn as one copy from there for
// as long as the run holds exactly the same quads on a screen of the same size. A run that changed
// is drawn moved or scaled when all of it moved or scaled as one (a panel sliding in) and composed
// again where it comes to rest; otherwise, where the renderer allows it, its layer is mended where
// it changed (a block laid or leaving the board). A run that cannot be mended and changed in the
// last frame drawn and changes again is drawn quad by quad until it holds still for a frame, or
// until its changes are small enough to be worth composing it and mending it from then on.
// Engine-internal.
//
// Composing blends each quad onto the layer as onto the screen, which leaves the layer's colours
// multiplied by its own coverage (see StraightAlpha.h). A renderer that can blend premultiplied
// colours draws the layer so; on one that cannot (the software renderer) the layer is read back
// once per composition, divided by its coverage and drawn from a plain texture. A layer that
// covers every pixel of its place is drawn with no blending at all.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Quad.h"
#include "QuadChanges.h"

class CachedLayers {
public:
    explicit CachedLayers(SDL_Renderer* renderer);
    ~CachedLayers();
    CachedLayers(const CachedLayers&) = delete;
    CachedLayers& operator=(const CachedLayers&) = delete;

    // Draws the frame's layer `index`, which holds `quads`: from its texture, mended or composed
    // anew unless it holds exactly these quads on a screen of this size.
    void Draw(std::size_t index, std::span<const Quad> quads);
    // This frame has no layers from `count` on. They keep their textures, to be composed anew when
    // a frame has them again: a layer that comes and goes (a banner; runs that part and join as
    // the landing marks show and hide between them) would otherwise make and free a texture each
    // time, and a GL driver gives freed target textures back slowly, if at all.
    void KeepOnly(std::size_t count);
    // Every layer is composed anew at its next draw: the renderer's targets lost their pixels.
    void Forget();
    // Whether a layer can be mended where a small part of it changed. Not on the software renderer,
    // which cuts a scaled or turned copy at a clip rectangle by moving its source rectangle in
    // whole texels: what it shows inside shifts, and a mend would not look as the layer composed afresh.
    bool CanMend() const { return premultiplied_; }
    // How many times a layer was composed whole, and mended in part, since the start.
    std::uint64_t compositions() const { return compositions_; }
    std::uint64_t mends() const { return mends_; }
    // How many textures the layers were given, since the start.
    std::uint64_t texturesMade() const { return texturesMade_; }

private:
    struct Layer;
    // Composes `quads` into `layer`; false when the renderer gave no texture for it.
    bool Compose(Layer& layer, std::span<const Quad> quads);
    // Whether a change over `area` is a small enough part of a run of `quads` drawn quad by quad
    // for the run to be composed, and mended from the next frame on.
    bool SmallChange(const SDL_Rect& area, std::span<const Quad> quads) const;
    // Redraws the `area` of the screen in `layer` from `quads`; false when the renderer cannot
    // mend or the area reaches out of the layer's place.
    bool Mend(Layer& layer, std::span<const Quad> quads, SDL_Rect area);
    bool MakeRoom(Layer& layer, int width, int height);
    // The part `rect` of the layer's target read back and divided by its coverage into its plain
    // texture; true when it covers every pixel of `rect`.
    bool Straighten(Layer& layer, const SDL_Rect& rect);
    // Copies the layer to its place on the screen, or moved by `motion`.
    void Show(Layer& layer, const CommonMotion* motion);

    SDL_Renderer* renderer_;
    bool premultiplied_;  // the renderer blends premultiplied colours
    std::vector<std::unique_ptr<Layer>> layers_;
    std::vector<std::uint32_t> pixels_;  // a layer read back, reused
    QuadChanges changes_;
    std::uint64_t compositions_ = 0;
    std::uint64_t mends_ = 0;
    std::uint64_t texturesMade_ = 0;
    bool loggedFailure_ = false;
};
