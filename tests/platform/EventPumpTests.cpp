#include <gtest/gtest.h>

#include <SDL.h>

#include "EngineFixture.h"
#include "BackKey.h"
#include "EventPump.h"
#include "Input.h"
#include "InputEngine.h"

namespace {
// Fingers arrive through SDL's own queue, as the window's events do; no window is needed for them.
class EventPumpTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }

    // A finger event at a fraction of the window, measured from its top-left corner as SDL does.
    static void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger = 3) {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Pumps what is queued and starts a frame, so the touch state shows what arrived.
    void NextFrame() {
        ASSERT_TRUE(pump.Pump());
        Input::BeginFrame();
    }

    EventPump pump{nullptr, nullptr, [](bool) {}};
};
}  // namespace

// The game's pixels count up from the bottom of the screen; SDL's fractions count down from the top.
TEST_F(EventPumpTest, FingerPositionsAreFlippedToPixelsFromTheBottom) {
    struct Step {
        Uint32 type;
        float x, y;
        TouchPhase phase;
        Vec2 pixels;
    };
    const Step steps[] = {
        {SDL_FINGERDOWN, 0.5f, 0.25f, TouchPhase::Began, {0.5f * kScreenWidth, 0.75f * kScreenHeight}},
        {SDL_FINGERMOTION, 0.1f, 0.9f, TouchPhase::Moved, {0.1f * kScreenWidth, 0.1f * kScreenHeight}},
        {SDL_FINGERUP, 1.0f, 0.0f, TouchPhase::Ended, {1.0f * kScreenWidth, 1.0f * kScreenHeight}},
    };
    for (const Step& step : steps) {
        PushFinger(step.type, step.x, step.y);
        NextFrame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch().phase, step.phase);
        EXPECT_TRUE(Near(Input::GetTouch().position, step.pixels)) << "finger at " << step.x << ", " << step.y;
    }
}

TEST_F(EventPumpTest, OnlyTheFirstFingerPlays) {
    const Vec2 held{0.5f * kScreenWidth, 0.5f * kScreenHeight};
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f, 1);
    NextFrame();
    for (Uint32 second : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
        PushFinger(second, 0.2f, 0.1f, 2);
        NextFrame();
        ASSERT_EQ(Input::touchCount(), 1) << "after the second finger's event " << second;
        EXPECT_EQ(Input::GetTouch().phase, TouchPhase::Stationary) << "after the second finger's event " << second;
        EXPECT_TRUE(Near(Input::GetTouch().position, held)) << "after the second finger's event " << second;
    }
    PushFinger(SDL_FINGERUP, 0.5f, 0.5f, 1);
    NextFrame();
    EXPECT_EQ(Input::GetTouch().phase, TouchPhase::Ended);
}

TEST_F(EventPumpTest, AndroidsBackKeyAndEscapeAreBackPresses) {
    struct Key {
        Uint32 type;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint8 repeat;
    };
    const Key keys[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1},  // held down: still one press
        {SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0},
    };
    int leaves = 0;
    for (const Key& key : keys) {
        SDL_Event event{};
        event.key.type = key.type;
        event.key.keysym.scancode = key.scancode;
        event.key.keysym.sym = key.sym;
        event.key.repeat = key.repeat;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        ASSERT_TRUE(pump.Pump());
        // No scene uses the key, so each press becomes a request to leave.
        BackKey::Deliver();
        leaves += BackKey::TakeLeaveRequest() ? 1 : 0;
    }
    EXPECT_EQ(leaves, 2);
}
