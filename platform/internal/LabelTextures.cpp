/*
 * Caches the textures of each label's letters and outline rim, keyed by the label's address. Get
 * compares the stored owner, version and sizes with those asked for and remakes only what differs;
 * Upload turns a rendered surface into a texture. DropGone removes entries whose owner has
 * expired, and the destructor frees the rest.
 */
#include "LabelTextures.h"

#include <string>

#include "Fonts.h"
#include "Log.h"
#include "SceneObject.h"

namespace {
// Compares ownership, not pointers, so it works for expired owners too. A new entry's empty owner
// differs from a live one, so the first Get always rasterises.
bool SameOwner(const std::weak_ptr<SceneObject>& a, const std::weak_ptr<SceneObject>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

void Free(LabelTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = LabelTexture{};
}

void Free(LabelPictures& p) {
    Free(p.letters);
    Free(p.rim);
}
}  // namespace

LabelTextures::~LabelTextures() {
    for (auto& [label, entry] : entries_) Free(entry.pictures);
}

const LabelPictures* LabelTextures::Get(SceneObject& owner, const TextLabel& label, int pixelSize, int outlinePixels) {
    std::weak_ptr<SceneObject> self = owner.weak_from_this();
    Entry& entry = entries_[&label];
    LabelPictures& pictures = entry.pictures;
    if (!SameOwner(entry.owner, self) || entry.version != label.version() || entry.pixelSize != pixelSize) {
        Free(pictures);
        entry.owner = self;
        entry.version = label.version();
        entry.pixelSize = pixelSize;
        // The old rim was freed with the letters; 0 makes the check below build it again if one is
        // wanted.
        entry.outlinePixels = 0;
        pictures.letters = Upload(Fonts::RenderLabel(label, pixelSize));
    }
    if (entry.outlinePixels != outlinePixels) {
        Free(pictures.rim);
        entry.outlinePixels = outlinePixels;
        if (outlinePixels > 0 && pictures.letters.texture)
            pictures.rim = Upload(Fonts::RenderOutline(label, pixelSize, outlinePixels));
    }
    // The entry is kept even without a texture, so a label with nothing to draw is not rendered
    // again every frame.
    return pictures.letters.texture ? &pictures : nullptr;
}

LabelTexture LabelTextures::Upload(SDL_Surface* surface) {
    LabelTexture made;
    if (!surface) return made;
    made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    made.serial = ++made_;
    made.width = surface->w;
    made.height = surface->h;
    SDL_FreeSurface(surface);
    if (made.texture) {
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    } else {
        Log::Info(std::string("render: cannot create a text texture: ") + SDL_GetError());
    }
    return made;
}

void LabelTextures::DropGone() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.pictures);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
