#include "SequenceFramePool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "EngineContext.h"

namespace {
// Frames up to the largest class are pooled; a bigger one goes to the heap each time.
constexpr std::array<std::size_t, 5> kFrameClassSizes{256, 512, 1024, 2048, 4096};
// Made as a context starts, so the sequences of a whole clear (a flight per
// block of six lines, their sounds, the counter, the banner and the confetti) never wait on the heap.
constexpr std::array<std::size_t, 5> kFramesMadeUpFront{256, 128, 32, 16, 8};
// When a class runs dry it grows by this many frames at once.
constexpr std::size_t kFramesGrowBy = 32;

// Under AddressSanitizer every frame is its own heap block, so a frame used after its sequence
// ended is caught instead of landing in a reused one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFramesPooled = false;
#else
constexpr bool kFramesPooled = true;
#endif

struct PooledFreeFrame {
    PooledFreeFrame* next;
};

struct FrameSizeClass {
    std::size_t size = 0;
    PooledFreeFrame* free = nullptr;
    // Given back only with the context, whose sequences have all ended by then.
    std::vector<std::unique_ptr<unsigned char[]>> chunks;

    void Grow(std::size_t count) {
        auto* chunk = chunks.emplace_back(new unsigned char[size * count]).get();
        for (std::size_t i = 0; i < count; ++i) {
            auto* frame = reinterpret_cast<PooledFreeFrame*>(chunk + i * size);
            frame->next = free;
            free = frame;
        }
    }
};

struct FramePool {
    std::array<FrameSizeClass, kFrameClassSizes.size()> classes;
    FramePool() {
        if (!kFramesPooled) return;  // nothing would ever be taken from it
        for (std::size_t i = 0; i < classes.size(); ++i) {
            classes[i].size = kFrameClassSizes[i];
            classes[i].Grow(kFramesMadeUpFront[i]);
        }
    }
};

FramePool& framePool() { return EngineContext::Current().Get<FramePool>(); }

FrameSizeClass* FrameClassFor(std::size_t size) {
    if (!kFramesPooled) return nullptr;
    for (FrameSizeClass& c : framePool().classes)
        if (size <= c.size) return &c;
    return nullptr;
}
}  // namespace

namespace SequenceFramePool {
void Fill() { framePool(); }

void* Take(std::size_t size) {
    FrameSizeClass* c = FrameClassFor(size);
    if (!c) return ::operator new(size);
    if (!c->free) c->Grow(kFramesGrowBy);
    PooledFreeFrame* frame = c->free;
    c->free = frame->next;
    return frame;
}

void Give(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    FrameSizeClass* c = FrameClassFor(size);
    if (!c) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<PooledFreeFrame*>(frame);
    freed->next = c->free;
    c->free = freed;
}
}  // namespace SequenceFramePool
