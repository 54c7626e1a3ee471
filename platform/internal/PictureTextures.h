#pragma once
// Textures of pictures, loaded once per path for one renderer. Engine-internal.

#include <SDL.h>

#include <array>
#include <string>
#include <unordered_map>

#include "PictureSlices.h"

class PictureTextures;

// A picture as loaded, and copies of it at a half, a quarter and an eighth of its size, each made
// by averaging 2 x 2 texels of the one before. Linear filtering reads only the four texels nearest
// to a pixel, so a round button drawn at a third of its picture's size would show steps along its
// edge; drawn from the copy nearest above its size it stays smooth.
//
// Most pictures are never drawn at most of those sizes (a framed picture only at its own, a cell
// or an icon never at its own): every size is known from the start, and a texture is made the
// first time a draw asks for that size, the picture's own size included. The first draw takes the
// pixels decoded when the picture loaded; a later size reads the file again.
//
// A picture stretched over exactly the whole screen (a scene's background) shows no more than the
// screen has pixels: when the screen holds fewer pixels than the picture and no halved copy would
// do, it is drawn from a copy stretched to the screen's size as the renderer's linear filtering
// would stretch it, and its own size is not made for it. A copy of the screen's size is what the
// screen shows anyway, in fewer texels than the picture's own. It is made once, for the screen
// the picture is first drawn on; a screen that changes size later draws it from its own size.
struct PictureLevels {
    static constexpr int kMax = 4;
    struct Level {
        SDL_Texture* texture = nullptr;  // nullptr for a size not asked for yet
        int width = 0;
        int height = 0;
    };
    // The picture itself first; mutable because asking for a size makes its texture, which
    // changes nothing a reader of the picture can tell.
    mutable std::array<Level, kMax> levels{};
    int count = 0;
    bool opaque = false;  // every texel fully covers what is under it
    bool middleClear = false;  // stretched like a frame, its middle shows nothing (a frame round a hole)

    // The smallest copy at least `width` x `height` pixels (the picture itself when none is, or
    // its copy at the screen's size when that is the size asked for and has fewer texels), made
    // now if no draw asked for it before; the next bigger one that can be made if it cannot.
    const Level& ForSize(float width, float height) const;
    // The picture at its own size (a framed picture is cut from it), made now if no draw asked
    // for it before.
    const Level& Full() const;

private:
    friend class PictureTextures;
    // Whether level `index` has its texture, made now if it had none and can be.
    bool Made(int index) const;
    // Whether a draw of `width` x `height` pixels is one over the whole screen that the copy of the
    // screen's size serves, made now if this is the first such draw and it can be.
    bool ScreenCopyServes(float width, float height) const;

    PictureTextures* maker_ = nullptr;  // nullptr: every texture is made already
    const std::string* path_ = nullptr;
    mutable SDL_Surface* decoded_ = nullptr;  // the pixels loaded, until the first draw takes them
    mutable bool unreadable_ = false;  // its own size could not be made: drawn as a plain rectangle
    mutable Level screenCopy_;  // stretched to the screen's size; no texture when it is not (or no longer) that
    mutable bool screenCopyTried_ = false;  // made, or found it could not be, at the first draw over the screen
};

class PictureTextures {
public:
    explicit PictureTextures(SDL_Renderer* renderer);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The picture at `path` under the content folder, loaded on first use, which is stretched
    // keeping `borders` at one size when there are any. An empty path, or a picture that cannot be
    // loaded, gives a white pixel, which draws as a plain rectangle of the image's colour.
    const PictureLevels& Get(const std::string& path, const SliceBorders* borders);

private:
    friend struct PictureLevels;
    PictureLevels Load(const std::string& path, const SliceBorders* borders);
    // Makes the texture of level `index` of `picture`, from the pixels loaded if no draw took them
    // yet, else from its file; false (said once in the log) when it cannot.
    bool Make(const PictureLevels& picture, int index);
    // Makes `picture`'s copy stretched to `width` x `height`, from the pixels loaded if no draw
    // took them yet, else from its file; false (said in the log) when it cannot.
    bool MakeStretched(const PictureLevels& picture, int width, int height);
    // The picture's pixels: those loaded if no draw took them yet, else its file read again;
    // nullptr when it cannot be read.
    static SDL_Surface* TakePixels(const PictureLevels& picture);

    SDL_Renderer* renderer_;
    PictureLevels white_;
    std::unordered_map<std::string, PictureLevels> loaded_;  // count 0: could not be loaded
};
