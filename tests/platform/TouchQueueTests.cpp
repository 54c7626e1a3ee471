/*
 * Plays raw touch events into Input and checks what the game reads back in each frame. A case is a
 * list of frames: a frame's events are queued, Input::BeginFrame runs, and the touch count, phase
 * and position are compared with the expected ones. Events left over from one frame carry into the
 * next, so the order of the frames within a case matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineContext.h"
#include "Input.h"
#include "InputEngine.h"

namespace {
enum class Raw { Down, Move, Up, Cancel };

struct Event {
    Raw kind;
    Vec2 at;
};

// Events queued before a frame, and the touch that frame must read.
struct Frame {
    // Empty when the frame must be served by what earlier frames left queued or held.
    std::vector<Event> before;
    int count;
    // Phase and position are compared only when count is not 0.
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

Event D(float x, float y) { return {Raw::Down, {x, y}}; }
Event M(float x, float y) { return {Raw::Move, {x, y}}; }
Event U(float x, float y) { return {Raw::Up, {x, y}}; }
// A cancel brings no position, so the touch is expected to end where it last was: {2, 2} after
// M(2, 2), C().
Event C() { return {Raw::Cancel, {}}; }
Frame NoTouch(std::vector<Event> before = {}) { return {std::move(before), 0, TouchPhase::Began, {}}; }

void Queue(const Event& e) {
    switch (e.kind) {
        case Raw::Down: Input::QueueDown(e.at); break;
        case Raw::Move: Input::QueueMove(e.at); break;
        case Raw::Up: Input::QueueUp(e.at); break;
        case Raw::Cancel: Input::QueueCancel(); break;
    }
}

// Lets a failed comparison print the phase as a word.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

constexpr TouchPhase Began = TouchPhase::Began, Moved = TouchPhase::Moved, Still = TouchPhase::Stationary,
                     Ended = TouchPhase::Ended, Canceled = TouchPhase::Canceled;

TEST(TouchQueue, EveryPhaseIsSeenInAFrameOfItsOwn) {
    // Moves waiting together fold into one, while a release waits for a frame of its own: D(0, 0),
    // M(5, 5), M(7, 8), U(7, 8) reads as Began at {0, 0}, Moved at {7, 8}, then Ended at {7, 8}.
    const Case cases[] = {
        {"press and release between two frames",
         {{{D(10, 20), U(10, 20)}, 1, Began, {10, 20}}, {{}, 1, Ended, {10, 20}}, NoTouch()}},
        {"press, moves and release between two frames",
         {{{D(0, 0), M(5, 5), M(7, 8), U(7, 8)}, 1, Began, {0, 0}},
          {{}, 1, Moved, {7, 8}},
          {{}, 1, Ended, {7, 8}},
          NoTouch()}},
        {"held without moving",
         {{{D(1, 2)}, 1, Began, {1, 2}}, {{}, 1, Still, {1, 2}}, {{}, 1, Still, {1, 2}},
          {{U(1, 2)}, 1, Ended, {1, 2}}, NoTouch()}},
        {"moving over several frames",
         {{{D(1, 1)}, 1, Began, {1, 1}},
          {{M(3, 3)}, 1, Moved, {3, 3}},
          {{}, 1, Still, {3, 3}},
          {{M(4, 4), U(4, 5)}, 1, Moved, {4, 4}},
          {{}, 1, Ended, {4, 5}},
          NoTouch()}},
        {"cancelled after a move",
         {{{D(1, 1)}, 1, Began, {1, 1}}, {{M(2, 2), C()}, 1, Moved, {2, 2}}, {{}, 1, Canceled, {2, 2}}, NoTouch()}},
        {"cancelled while still", {{{D(1, 1)}, 1, Began, {1, 1}}, {{C()}, 1, Canceled, {1, 1}}, NoTouch()}},
        {"a second press while held is not a touch",
         {{{D(1, 1)}, 1, Began, {1, 1}}, {{D(9, 9), M(2, 2)}, 1, Moved, {2, 2}}, {{U(2, 2)}, 1, Ended, {2, 2}}, NoTouch()}},
        {"moves and releases without a press are dropped",
         {NoTouch({M(5, 5), U(5, 5), C()}), NoTouch(), {{D(1, 1)}, 1, Began, {1, 1}}}},
        {"a press right after a release waits for a frame without touch",
         {{{D(1, 1), U(1, 1), D(2, 2), U(2, 2)}, 1, Began, {1, 1}},
          {{}, 1, Ended, {1, 1}},
          NoTouch(),
          {{}, 1, Began, {2, 2}},
          {{}, 1, Ended, {2, 2}},
          NoTouch()}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since a case may finish with the touch still held, as the
        // one of dropped moves does.
        EngineContext engine;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(i + 1));
            const Frame& f = c.frames[i];
            for (const Event& e : f.before) Queue(e);
            Input::BeginFrame();
            // A wrong count ends the whole test, as the frames after it would be out of step.
            ASSERT_EQ(Input::touchCount(), f.count);
            if (f.count == 0) continue;
            EXPECT_STREQ(PhaseName(Input::GetTouch().phase), PhaseName(f.phase));
            EXPECT_EQ(Input::GetTouch().position, f.position);
        }
    }
}
}  // namespace
