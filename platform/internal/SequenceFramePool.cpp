#include "SequenceFramePool.h"

#include <array>
#include <new>

namespace {
// Frames up to the largest class are pooled; a bigger one goes to the heap each time.
constexpr std::array<std::size_t, 5> kClassSizes{256, 512, 1024, 2048, 4096};
// Filled when the pool is first used, so the sequences of a whole clear (a flight per block of six
// lines, their sounds, the counter, the banner and the confetti) never wait on the heap.
constexpr std::array<std::size_t, 5> kFramesUpFront{256, 128, 32, 16, 8};
// When a class runs dry it grows by this many frames at once.
constexpr std::size_t kGrowBy = 32;

// Under AddressSanitizer every frame is its own heap block, so a frame used after its sequence
// ended is caught instead of landing in a reused one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeFrame {
    FreeFrame* next;
};

struct SizeClass {
    std::size_t size = 0;
    FreeFrame* free = nullptr;

    void Grow(std::size_t count) {
        // Never given back: the pool lives as long as the process, like the sequences' scheduler.
        auto* chunk = static_cast<unsigned char*>(::operator new(size * count));
        for (std::size_t i = 0; i < count; ++i) {
            auto* frame = reinterpret_cast<FreeFrame*>(chunk + i * size);
            frame->next = free;
            free = frame;
        }
    }
};

struct Pool {
    std::array<SizeClass, kClassSizes.size()> classes;
    Pool() {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            classes[i].size = kClassSizes[i];
            classes[i].Grow(kFramesUpFront[i]);
        }
    }
};

Pool& pool() {
    static Pool& p = *new Pool;
    return p;
}

// Filled as the process starts, not by whichever sequence happens to be the first.
[[maybe_unused]] const Pool& filledAtStart = pool();

SizeClass* ClassFor(std::size_t size) {
    if (!kPooled) return nullptr;
    for (SizeClass& c : pool().classes)
        if (size <= c.size) return &c;
    return nullptr;
}
}  // namespace

namespace SequenceFramePool {
void* Take(std::size_t size) {
    SizeClass* c = ClassFor(size);
    if (!c) return ::operator new(size);
    if (!c->free) c->Grow(kGrowBy);
    FreeFrame* frame = c->free;
    c->free = frame->next;
    return frame;
}

void Give(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    SizeClass* c = ClassFor(size);
    if (!c) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = c->free;
    c->free = freed;
}
}  // namespace SequenceFramePool
