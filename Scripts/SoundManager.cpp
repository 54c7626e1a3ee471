#include "SoundManager.h"

#include <cmath>

#include "StaticData.h"
#include "Trace.h"

// No channels yet: every request is only recorded, so runs show which sounds the game asked for.
void SoundManager::PlaySound(std::string_view sound, float volume) {
    // The trace's fields are built on the heap; a run without a trace builds nothing.
    if (!Trace::enabled()) return;
    // Volumes are tenths; rounding keeps the float's binary noise (0.800000011920929) out of the trace.
    const double shownVolume = std::round(static_cast<double>(volume) * 1000) / 1000;
    Trace::Emit("sound", {{"name", sound}, {"volume", shownVolume}, {"played", StaticData::hasSound}});
}
