#pragma once
// The back key (Android's back, Escape on desktop) on its way to the scene: pressed between
// frames, handed to the components at the start of the next frame. When none of them uses it,
// the application is asked to leave to the host. Engine-internal.

namespace BackKey {
// Main thread: the key was pressed.
void Queue();
// Start of a frame: offers the presses queued so far to the components (OnBackPressed); one that
// no component uses records a request to leave.
void Deliver();
// True once after a press that no component used.
bool TakeLeaveRequest();
void Reset();
}  // namespace BackKey
