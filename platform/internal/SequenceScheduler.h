#pragma once
// Engine side of sequences: starting, stepping, stopping and freeing them. Engine-internal.

#include <cstddef>
#include <memory>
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

private:
    struct Run {
        Sequence::Handle handle;
        const Component* owner = nullptr;
        std::shared_ptr<SequenceHandle::State> state;
    };
    struct Runs {
        Runs();
        std::vector<Run> live;                 // in start order
        std::vector<Sequence::Handle> ending;  // frames being freed by Reap
    };
    static Runs& runs();
    static void Resume(Sequence::Handle handle, SequenceHandle::State& state);
};
