#pragma once
// How a run of quads changed from one frame to the next, so that a still layer holding the old run
// can be mended rather than composed afresh: where on the screen the two runs may look otherwise,
// or the one scale and shift that takes every old quad onto its new place. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Quad.h"

class QuadChanges {
public:
    // The screen pixels that may look otherwise now that `before` became `after`: the bounds of the
    // quads that one run has and the other has not. nullopt when the quads both have come in
    // another order, whose overlaps may then look otherwise anywhere. An empty rectangle when the
    // runs are the same.
    std::optional<SDL_Rect> ChangedArea(std::span<const Quad> before, std::span<const Quad> after);

private:
    std::vector<std::uint32_t> beforeOrder_;  // indices, sorted by quad; reused
    std::vector<std::uint32_t> afterOrder_;
    std::vector<std::int64_t> partner_;  // for each old quad, where the new run has it, or -1
};

// Every quad of a run placed anew by one scale along each axis and one shift, as when the run's
// root is moved or scaled: new edge = old edge x scale + shift.
struct CommonMotion {
    float scaleX = 1;
    float scaleY = 1;
    float shiftX = 0;
    float shiftY = 0;

    bool still() const;
    bool operator==(const CommonMotion&) const = default;
};

// The motion taking `before` onto `after`, when `after` holds the same pictures, tints and turns
// and each of its edges lies within a pixel of where that motion takes the old one (pieces of a
// framed picture are cut to whole pixels each on its own). A run with turned quads must keep its
// proportions, which a turned quad cannot lose.
std::optional<CommonMotion> FindCommonMotion(std::span<const Quad> before, std::span<const Quad> after);
