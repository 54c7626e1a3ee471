#include "Sequence.h"

#include <utility>

#include "EngineContext.h"
#include "SequenceFramePool.h"
#include "SequenceScheduler.h"
#include "Time.h"

namespace {
// Frame times are sums of float durations; without slack, 6 frames of 1/60 s can fall short of 0.1 s.
constexpr double kTimeTolerance = 1e-6;
// Enough for every sequence a scene runs at once; beyond it the vectors grow (and allocate) once.
constexpr std::size_t kExpectedRuns = 256;

bool IsDue(const Sequence::promise_type& p, std::int64_t frame, double now) {
    switch (p.waitKind) {
        case Sequence::promise_type::WaitKind::Frame: return frame > p.waitFrame;
        case Sequence::promise_type::WaitKind::Seconds: return frame > p.waitFrame && now + kTimeTolerance >= p.waitUntil;
        case Sequence::promise_type::WaitKind::None: break;
    }
    return true;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return SequenceFramePool::Take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    SequenceFramePool::Give(frame, size);
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Sequence::promise_type::WaitKind::Frame;
    p.waitFrame = Time::frameCount();
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Sequence::promise_type::WaitKind::Seconds;
    p.waitFrame = Time::frameCount();
    // A negative or NaN wait would otherwise never (or always) be over; it means "next frame".
    p.waitUntil = Time::time() + static_cast<double>(seconds > 0 ? seconds : 0);
}

bool SequenceHandle::running() const { return SequenceScheduler::Running(slot_, generation_); }

void SequenceHandle::Stop() { SequenceScheduler::Stop(slot_, generation_); }

SequenceScheduler::Runs::Runs() {
    live.reserve(kExpectedRuns);
    ending.reserve(kExpectedRuns);
    states.reserve(kExpectedRuns);
    freeSlots.reserve(kExpectedRuns);
}

SequenceScheduler::Runs& SequenceScheduler::runs() {
    return EngineContext::Current().Get<Runs>();
}

bool SequenceScheduler::Running(std::uint32_t slot, std::uint32_t generation) {
    const auto& states = runs().states;
    return generation != 0 && slot < states.size() && states[slot].generation == generation && states[slot].running;
}

void SequenceScheduler::Stop(std::uint32_t slot, std::uint32_t generation) {
    if (Running(slot, generation)) runs().states[slot].running = false;
}

std::uint32_t SequenceScheduler::TakeSlot() {
    Runs& r = runs();
    if (!r.freeSlots.empty()) {
        const std::uint32_t slot = r.freeSlots.back();
        r.freeSlots.pop_back();
        return slot;
    }
    r.states.emplace_back();
    return static_cast<std::uint32_t>(r.states.size() - 1);
}

// By slot, not by reference: a resumed sequence may start others and move the table.
void SequenceScheduler::Resume(Sequence::Handle handle, std::uint32_t slot) {
    handle.resume();
    if (handle.done()) runs().states[slot].running = false;
}

SequenceHandle SequenceScheduler::Start(const Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return {};
    const std::uint32_t slot = TakeSlot();
    RunState& state = runs().states[slot];
    // Generation 0 is the empty handle's.
    if (++state.generation == 0) state.generation = 1;
    state.running = true;
    const SequenceHandle started(slot, state.generation);
    runs().live.push_back({handle, &owner, slot});
    Resume(handle, slot);
    return started;
}

void SequenceScheduler::StopOwnedBy(const Component& owner) {
    Runs& r = runs();
    for (Run& run : r.live)
        if (run.owner == &owner) r.states[run.slot].running = false;
}

void SequenceScheduler::Step() {
    auto& live = runs().live;
    const std::int64_t frame = Time::frameCount();
    const double now = Time::time();
    // Sequences started while stepping are appended past `count` and get their first step next frame.
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copies, not references: a resumed sequence may start others and move the vector.
        const Sequence::Handle handle = live[i].handle;
        const std::uint32_t slot = live[i].slot;
        if (runs().states[slot].running && IsDue(handle.promise(), frame, now)) Resume(handle, slot);
    }
    Reap();
}

void SequenceScheduler::Reap() {
    Runs& r = runs();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < r.live.size(); ++i) {
        if (!r.states[r.live[i].slot].running) {
            r.ending.push_back(r.live[i].handle);
            // A newer generation: handles of this run now read as ended even once the slot is reused.
            ++r.states[r.live[i].slot].generation;
            r.freeSlots.push_back(r.live[i].slot);
            continue;
        }
        if (kept != i) r.live[kept] = std::move(r.live[i]);
        ++kept;
    }
    r.live.erase(r.live.begin() + static_cast<std::ptrdiff_t>(kept), r.live.end());
    // Destroyed only once the list is consistent again: a frame's locals may start new sequences.
    for (Sequence::Handle h : r.ending) h.destroy();
    r.ending.clear();
}

void SequenceScheduler::EndAll() {
    Runs& r = runs();
    for (Run& run : r.live) r.states[run.slot].running = false;
    Reap();
}
