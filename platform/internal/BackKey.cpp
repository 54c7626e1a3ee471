/*
 * Counts back presses between frames and offers them to the scene one at a time, until one goes
 * unused.
 */
#include "BackKey.h"

#include "EngineContext.h"
#include "SceneStage.h"
#include "Trace.h"

namespace {
struct BackKeyState {
    int pending = 0;
    bool leaveRequested = false;
};

BackKeyState& backKey() {
    return EngineContext::Current().Get<BackKeyState>();
}
}  // namespace

namespace BackKey {
void Queue() { ++backKey().pending; }

void Deliver() {
    BackKeyState& s = backKey();
    // The unused press is still counted off, and later ones wait until the request is taken: of
    // three, if the second is unused, one remains.
    for (; s.pending > 0 && !s.leaveRequested; --s.pending) {
        const bool used = SceneStage::BackPressComponents();
        if (Trace::enabled()) Trace::Emit("back", {{"toHost", !used}});
        if (!used) s.leaveRequested = true;
    }
}

bool TakeLeaveRequest() {
    BackKeyState& s = backKey();
    const bool requested = s.leaveRequested;
    s.leaveRequested = false;
    return requested;
}

void Reset() { backKey() = {}; }
}  // namespace BackKey
