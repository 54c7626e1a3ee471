#pragma once
// Coroutine frames of sequences, kept in size classes and reused: a clear starts dozens of
// sequences at once and must not reach for the heap to do it. Engine-internal.

#include <cstddef>

namespace SequenceFramePool {
// Fills the current context's pool. Its context does this as it starts, not whichever sequence
// happens to come first, in whatever frame that is.
void Fill();
void* Take(std::size_t size);
// `size` must be the size the frame was taken with.
void Give(void* frame, std::size_t size) noexcept;
}  // namespace SequenceFramePool
