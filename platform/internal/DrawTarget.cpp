/*
 * Draws the scenes through an SDL renderer, either a window's or a software one on a surface, and
 * skips frames that would look the same. WorkOut notes the change count, screen size and shown
 * rectangles a frame comes from, then has the scene renderer list its quads. Later calls compare
 * against those notes to decide whether there is work to do.
 */
#include "DrawTarget.h"

#include "ImageLibrary.h"

#include "Device.h"
#include "SceneChanges.h"
#include "StillFrameFault.h"

DrawTarget::DrawTarget(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), scene_(std::make_unique<SceneRenderer>(renderer)) {}

DrawTarget::~DrawTarget() {
    scene_.reset();  // its textures belong to the renderer
    // The renderer goes before the surface, because a software renderer draws into that surface.
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void DrawTarget::Draw() {
    WorkOut();
    scene_->Render();
}

bool DrawTarget::DrawIfChanged() {
    // Two filters in order: unchanged sources skip the work altogether, and changed sources that
    // still give the same picture skip only the rendering.
    if (SameAsWorkedOut() || !WorkOut()) return false;
    scene_->Render();
    return true;
}

std::string DrawTarget::CheckStill() {
    if (!SameAsWorkedOut()) {
        WorkOut();
        // Copied, because the next Prepare works out the scene's own list anew.
        checkedQuads_.assign(scene_->quads().begin(), scene_->quads().end());
        return {};
    }
    ++stillFramesChecked_;
    // What the last frame worked out came from still holds, so it is not remembered anew: only
    // the quads are worked out, to be held against those it gave.
    scene_->Prepare();
    return DescribeStillFrameFault(checkedQuads_, scene_->quads());
}

DrawTarget::WorkedOut DrawTarget::Now() { return {SceneChanges::Count(), Screen::width(), Screen::height()}; }

bool DrawTarget::SameAsWorkedOut() const {
    // The count first: it costs nothing, and once it moved the rectangles need not be read.
    return workedOut_ == Now() && !shownRects_.Changed();
}

bool DrawTarget::WorkOut() {
    // Noted before Prepare, so a change counted while the quads are being worked out makes the
    // next frame differ from the note.
    workedOut_ = Now();
    shownRects_.Remember();
    ++framesWorkedOut_;
    return scene_->Prepare();
}

std::unique_ptr<DrawTarget> DrawTarget::ForWindow(SDL_Window* window, std::string& error) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<DrawTarget>(new DrawTarget(renderer, nullptr));
}

std::unique_ptr<DrawTarget> DrawTarget::Offscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Without a surface the renderer stays null too, so the one check below covers both failures.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        error = std::string("cannot create an offscreen renderer: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<DrawTarget>(new DrawTarget(renderer, surface));
}

bool DrawTarget::SavePng(const std::string& path, std::string& error) const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    std::string problem;
    const ImageLibrary* images = LoadImageLibrary(problem);
    // The && chain stops at the first failure, so a missing image library or surface is never
    // used.
    bool ok = images && shot &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              images->savePng(shot, path.c_str()) == 0;
    // When the image library did not load, the reason is in problem and not in SDL's error.
    if (!ok) error = "screenshot: cannot write '" + path + "': " + (images ? SDL_GetError() : problem);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}
