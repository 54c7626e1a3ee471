#include "Sequence.h"

#include <utility>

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

struct SequenceHandle::State {
    bool running = true;
};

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

bool SequenceHandle::running() const { return state_ && state_->running; }

void SequenceHandle::Stop() {
    if (state_) state_->running = false;
}

SequenceScheduler::Runs::Runs() {
    live.reserve(kExpectedRuns);
    ending.reserve(kExpectedRuns);
}

SequenceScheduler::Runs& SequenceScheduler::runs() {
    // Never destroyed: frames hold game objects, which must not be torn down during static destruction.
    static Runs& r = *new Runs;
    return r;
}

void SequenceScheduler::Resume(Sequence::Handle handle, SequenceHandle::State& state) {
    handle.resume();
    if (handle.done()) state.running = false;
}

SequenceHandle SequenceScheduler::Start(const Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return {};
    auto state = std::make_shared<SequenceHandle::State>();
    runs().live.push_back({handle, &owner, state});
    Resume(handle, *state);
    return SequenceHandle(std::move(state));
}

void SequenceScheduler::StopOwnedBy(const Component& owner) {
    for (Run& run : runs().live)
        if (run.owner == &owner) run.state->running = false;
}

void SequenceScheduler::Step() {
    auto& live = runs().live;
    const std::int64_t frame = Time::frameCount();
    const double now = Time::time();
    // Sequences started while stepping are appended past `count` and get their first step next frame.
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copies, not references: a resumed sequence may start others and move the vector.
        Sequence::Handle handle = live[i].handle;
        SequenceHandle::State* state = live[i].state.get();
        if (state->running && IsDue(handle.promise(), frame, now)) Resume(handle, *state);
    }
    Reap();
}

void SequenceScheduler::Reap() {
    Runs& r = runs();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < r.live.size(); ++i) {
        if (!r.live[i].state->running) {
            r.ending.push_back(r.live[i].handle);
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
    for (Run& run : runs().live) run.state->running = false;
    Reap();
}
