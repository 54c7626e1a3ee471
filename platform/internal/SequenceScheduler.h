#pragma once
// Engine side of sequences: starting, stepping, stopping and freeing them. Engine-internal.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Sequence.h"

class Component;

class SequenceScheduler {
public:
    // Takes the sequence over for `owner` and runs it at once up to its first wait.
    static SequenceHandle Start(const Component& owner, Sequence sequence);
    static void StopOwnedBy(const Component& owner);
    // Resumes every due sequence once, in start order; sequences started meanwhile wait for the
    // next frame. Then frees what has ended.
    static void Step();
    // Frees the coroutine frames of ended sequences. Never call it while a sequence is running.
    static void Reap();
    // Stops every sequence and frees every frame.
    static void EndAll();

    // What a SequenceHandle asks of its run.
    static bool Running(std::uint32_t slot, std::uint32_t generation);
    static void Stop(std::uint32_t slot, std::uint32_t generation);

private:
    struct Run {
        Sequence::Handle handle;
        const Component* owner = nullptr;
        std::uint32_t slot = 0;
    };
    // One entry of the run table; a slot is reused by later runs under a new generation.
    struct RunState {
        std::uint32_t generation = 0;
        bool running = false;
    };
    struct Runs {
        Runs();
        std::vector<Run> live;                 // in start order
        std::vector<Sequence::Handle> ending;  // frames being freed by Reap
        std::vector<RunState> states;
        std::vector<std::uint32_t> freeSlots;
    };
    static Runs& runs();
    static void Resume(Sequence::Handle handle, std::uint32_t slot);
    static std::uint32_t TakeSlot();
};
