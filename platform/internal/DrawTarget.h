#pragma once
// Where frames are drawn: the window's renderer, or an offscreen picture of the screen's size for
// headless screenshots. Engine-internal.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Renderer.h"
#include "ShownRects.h"

class DrawTarget {
public:
    // A vsync renderer for the window; nullptr with `error` set when there is none.
    static std::unique_ptr<DrawTarget> ForWindow(SDL_Window* window, std::string& error);
    // A software renderer on a surface of width x height pixels.
    static std::unique_ptr<DrawTarget> Offscreen(int width, int height, std::string& error);
    ~DrawTarget();
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Draws the current state of the scenes, changed or not (a screenshot must show it).
    void Draw();
    // Draws only when the screen would show something else than the last drawn frame; true when it
    // did. A frame in which nothing drawn changed is not even worked out.
    bool DrawIfChanged();
    // Checks the skip over whole runs (--check-still-frames): takes DrawIfChanged's decision and
    // draws nothing. A frame that decision would skip as still is worked out all the same and its
    // quads compared with those of the last frame worked out, as the skip saves doing. Empty when
    // the skip would have been right, else what the screen would have missed (StillFrameFault.h).
    std::string CheckStill();
    // How many frames CheckStill found still, and checked.
    std::uint64_t stillFramesChecked() const { return stillFramesChecked_; }
    // The window lost what it showed (uncovered, its textures reset): the next frame draws.
    void ForgetDrawn() {
        workedOut_.reset();
        scene_->ForgetDrawn();
    }
    // How many frames were worked out (their quads listed and compared) since the start.
    std::uint64_t framesWorkedOut() const { return framesWorkedOut_; }
    // How many times a still layer was composed whole, and mended in part, since the start.
    std::uint64_t layerCompositions() const { return scene_->layerCompositions(); }
    std::uint64_t layerMends() const { return scene_->layerMends(); }
    std::uint64_t layerTexturesMade() const { return scene_->layerTexturesMade(); }
    // How many turned pictures are kept turned.
    std::size_t turnedSprites() const { return scene_->turnedSprites(); }
    // Shows what was drawn (in a window).
    void Present() { SDL_RenderPresent(renderer_); }
    // Reads back what was drawn and writes it as a PNG file.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    DrawTarget(SDL_Renderer* renderer, SDL_Surface* surface);
    // What the last frame worked out came from, beside its shown rectangles: the scenes' change
    // count and the screen's size.
    struct WorkedOut {
        std::uint64_t changes;
        int width;
        int height;
        bool operator==(const WorkedOut&) const = default;
    };
    static WorkedOut Now();
    // Whether the frame now comes from what the last one worked out came from, and so would show
    // the same.
    bool SameAsWorkedOut() const;
    // Works out the frame (its quads); true when it differs from the one drawn last.
    bool WorkOut();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // the offscreen picture; nullptr for a window
    std::unique_ptr<SceneRenderer> scene_;
    std::optional<WorkedOut> workedOut_;  // none: nothing worked out yet, or the window lost it
    ShownRects shownRects_;
    std::uint64_t framesWorkedOut_ = 0;
    std::vector<Quad> checkedQuads_;  // CheckStill's copy of the last frame worked out; reused
    std::uint64_t stillFramesChecked_ = 0;
};
