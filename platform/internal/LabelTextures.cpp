#include "LabelTextures.h"

#include <string>

#include "Fonts.h"
#include "Log.h"
#include "SceneObject.h"

namespace {
bool SameOwner(const std::weak_ptr<SceneObject>& a, const std::weak_ptr<SceneObject>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

void Free(LabelTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = LabelTexture{};
}
}  // namespace

LabelTextures::~LabelTextures() {
    for (auto& [label, entry] : entries_) Free(entry.texture);
}

const LabelTexture* LabelTextures::Get(SceneObject& owner, const TextLabel& label, int pixelSize) {
    std::weak_ptr<SceneObject> self = owner.weak_from_this();
    Entry& entry = entries_[&label];
    if (SameOwner(entry.owner, self) && entry.version == label.version() && entry.pixelSize == pixelSize)
        return entry.texture.texture ? &entry.texture : nullptr;

    Free(entry.texture);
    entry.owner = self;
    entry.version = label.version();
    entry.pixelSize = pixelSize;
    if (SDL_Surface* surface = Fonts::RenderLabel(label, pixelSize)) {
        entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.texture.serial = ++made_;
        entry.texture.width = surface->w;
        entry.texture.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture.texture) {
            SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
        } else {
            Log::Info(std::string("render: cannot create a text texture: ") + SDL_GetError());
        }
    }
    return entry.texture.texture ? &entry.texture : nullptr;
}

void LabelTextures::DropGone() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
