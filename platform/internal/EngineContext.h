#pragma once
// Everything the engine keeps between frames, in one object: the clock, the touch queue, the
// scenes, the prefs store, the trace, the mixer, and the rest. The application makes one for the
// run before anything else and lets it go last; each test makes a fresh one, so no test sees what
// another left behind. Engine-internal.
//
// The namespace functions (Time::, Input::, PrefsStore:: ...) stay what the game calls; each
// subsystem keeps the type of its state private to its own file and asks the current context for
// it. A state is made on first use and destroyed with the context, newest first, after the scenes
// have ended: the order in which the function-local statics it replaces were torn down.

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

class EngineContext {
public:
    // Becomes the current context until it ends; the one it stood in front of is current again
    // then. Contexts end in the reverse order of their making.
    EngineContext();
    // Ends every scene, sequence and object while the services they use are still there, waits
    // for the last prefs write, then destroys the states newest first.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context of the run or test in progress. Reaching the engine without one is a fault of
    // the caller: it is reported on standard error and the process ends.
    static EngineContext& Current() {
        if (!current_) [[unlikely]]
            NoContext();
        return *current_;
    }

    // This context's state of type State, made (value-initialised) on first use. Any thread may
    // ask: the host posts its messages from Java's threads.
    template <class State>
    State& Get() {
        const std::size_t slot = kSlotOf<State>;
        if (slot == kNoSlot) [[unlikely]]
            NoSlotYet();
        if (void* made = states_[slot].load(std::memory_order_acquire)) return *static_cast<State*>(made);
        return *static_cast<State*>(Make(slot, [] { return static_cast<void*>(new State()); },
                                         [](void* state) { delete static_cast<State*>(state); }));
    }

private:
    // Enough for every subsystem; one more stops the process at its first use, in any test.
    static constexpr std::size_t kMaxStates = 32;
    // What a slot reads before the process has handed it out: only code run while static objects
    // are still being made could see it.
    static constexpr std::size_t kNoSlot = 0;

    struct Made {
        std::size_t slot;
        void (*destroy)(void*);
    };

    // The slot of a state type, the same in every context; taken as the process starts, so that
    // asking for a state in a frame costs no check of whether it has one yet.
    static std::size_t TakeSlot();
    template <class State>
    static inline const std::size_t kSlotOf = TakeSlot();
    [[noreturn]] static void NoContext();
    [[noreturn]] static void NoSlotYet();

    static EngineContext* current_;
    void* Make(std::size_t slot, void* (*create)(), void (*destroy)(void*));

    EngineContext* const previous_;
    std::array<std::atomic<void*>, kMaxStates> states_{};
    std::vector<Made> made_;       // in the order made
    std::recursive_mutex making_;  // a state's constructor may ask for another
};
