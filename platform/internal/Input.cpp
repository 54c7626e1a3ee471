#include "Input.h"
#include "InputEngine.h"
#include "EngineContext.h"

#include <cstddef>
#include <vector>

namespace {
enum class EventKind { Down, Move, Up, Cancel };

struct RawEvent {
    EventKind kind;
    Vec2 position;
};

struct TouchQueue {
    TouchQueue() { events.reserve(64); }

    std::vector<RawEvent> events;  // waiting for the frames to come, oldest first
    bool held = false;             // a touch began and has not ended yet
    int count = 0;
    Touch touch;
};

TouchQueue& queue() {
    return EngineContext::Current().Get<TouchQueue>();
}

void Enqueue(EventKind kind, Vec2 position) {
    auto& events = queue().events;
    // Only the last position of a run of moves is ever seen, so a run takes one slot.
    if (kind == EventKind::Move && !events.empty() && events.back().kind == EventKind::Move) {
        events.back().position = position;
        return;
    }
    events.push_back({kind, position});
}

// Consumes the events that make this frame's touch; returns how many it used.
std::size_t Advance(TouchQueue& q) {
    const auto& events = q.events;
    std::size_t i = 0;
    if (!q.held) {
        // Moves and releases with no touch of their own belong to nothing.
        while (i < events.size() && events[i].kind != EventKind::Down) ++i;
        if (i == events.size()) return i;
        q.held = true;
        q.count = 1;
        q.touch = {TouchPhase::Began, events[i].position};
        return i + 1;  // Began has its frame to itself
    }
    bool moved = false;
    for (; i < events.size(); ++i) {
        const RawEvent& e = events[i];
        if (e.kind == EventKind::Down) continue;  // a second finger: only the first touch exists
        if (e.kind == EventKind::Move) {
            q.touch.position = e.position;
            moved = true;
            continue;
        }
        // A release after movement waits for the next frame, so that Moved is seen.
        if (moved) break;
        q.touch.phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        if (e.kind == EventKind::Up) q.touch.position = e.position;
        return i + 1;
    }
    q.touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return i;
}
}  // namespace

namespace Input {
int touchCount() { return queue().count; }
const Touch& GetTouch() { return queue().touch; }

std::optional<TouchEvent> FrameEvent() {
    const TouchQueue& q = queue();
    if (q.count == 0 || q.touch.phase == TouchPhase::Stationary) return std::nullopt;
    return TouchEvent{q.touch.phase, q.touch.position};
}

void QueueDown(Vec2 pixels) { Enqueue(EventKind::Down, pixels); }
void QueueMove(Vec2 pixels) { Enqueue(EventKind::Move, pixels); }
void QueueUp(Vec2 pixels) { Enqueue(EventKind::Up, pixels); }
void QueueCancel() { Enqueue(EventKind::Cancel, {}); }

void BeginFrame() {
    TouchQueue& q = queue();
    if (q.count > 0 && (q.touch.phase == TouchPhase::Ended || q.touch.phase == TouchPhase::Canceled)) {
        // The frame after a release has no touch, even when a new press is already waiting.
        q.held = false;
        q.count = 0;
        return;
    }
    if (!q.held) q.count = 0;
    std::size_t used = Advance(q);
    q.events.erase(q.events.begin(), q.events.begin() + static_cast<std::ptrdiff_t>(used));
}
}  // namespace Input
