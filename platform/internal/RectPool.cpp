#include "RectPool.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {
// Enough for the game scene's objects in two blocks.
constexpr std::size_t kBlockSize = 256;

struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<RectTransform[]>> blocks;
    std::vector<RectTransform*> unused;  // the last given back first, so a slot is reused while warm
};

Pool& pool() {
    // Never freed: objects kept by statics go after every static has.
    static Pool* const made = new Pool;
    return *made;
}
}  // namespace

namespace RectPool {
RectTransform* Take() {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    if (p.unused.empty()) {
        RectTransform* block = p.blocks.emplace_back(std::make_unique<RectTransform[]>(kBlockSize)).get();
        p.unused.reserve(p.blocks.size() * kBlockSize);
        // In reverse, so that objects made one after another get rectangles one after another.
        for (std::size_t i = kBlockSize; i-- > 0;) p.unused.push_back(block + i);
    }
    RectTransform* rect = p.unused.back();
    p.unused.pop_back();
    *rect = RectTransform{};
    return rect;
}

void Give(RectTransform* rect) {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    p.unused.push_back(rect);
}
}  // namespace RectPool
