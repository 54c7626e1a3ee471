#include "SoundManager.h"

#include "StaticData.h"
#include "Trace.h"

// No channels yet: every request is only recorded, so runs show which sounds the game asked for.
void SoundManager::PlaySound(std::string_view sound, float volume) {
    Trace::Emit("sound", {{"name", sound}, {"volume", volume}, {"played", StaticData::hasSound}});
}
