#include "EngineContext.h"

#include <cstdio>
#include <cstdlib>

#include "PrefsStoreEngine.h"
#include "SceneHost.h"
#include "SequenceFramePool.h"

namespace {
// Slot 0 stays free: it is what a slot reads before it is handed out.
std::atomic<std::size_t> slotsTaken{1};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "engine: %s\n", what);
    std::abort();
}
}  // namespace

EngineContext* EngineContext::current_ = nullptr;

EngineContext::EngineContext() : previous_(current_) {
    made_.reserve(kMaxStates);
    current_ = this;
    // Now, not in whatever frame the first sequence starts.
    SequenceFramePool::Fill();
}

EngineContext::~EngineContext() {
    if (current_ != this) Fail("an engine context ended while another stood in front of it");
    // Game objects end first: their destructors let go of channels, sequences and requests.
    SceneHost::Shutdown();
    PrefsStore::WaitUntilWritten();
    // A state's destructor may still reach the states made before it; one it asks for that is
    // already gone is made afresh, and destroyed in turn.
    while (!made_.empty()) {
        const Made last = made_.back();
        made_.pop_back();
        last.destroy(states_[last.slot].load(std::memory_order_relaxed));
        states_[last.slot].store(nullptr, std::memory_order_relaxed);
    }
    current_ = previous_;
}

void EngineContext::NoSlotYet() { Fail("engine state asked for before the process had started"); }

void EngineContext::NoContext() { Fail("no engine context: the application or the test must make one first"); }

std::size_t EngineContext::TakeSlot() {
    const std::size_t slot = slotsTaken.fetch_add(1);
    if (slot >= kMaxStates) Fail("more kinds of engine state than the context has room for");
    return slot;
}

void* EngineContext::Make(std::size_t slot, void* (*create)(), void (*destroy)(void*)) {
    std::lock_guard lock(making_);
    if (void* made = states_[slot].load(std::memory_order_acquire)) return made;
    void* state = create();
    made_.push_back({slot, destroy});
    states_[slot].store(state, std::memory_order_release);
    return state;
}
