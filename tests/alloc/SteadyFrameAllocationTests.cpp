// Frames in a steady state must not touch the heap: a piece dragged around, a quiet board, and the
// sequences that wait between frames. This binary counts every allocation made through operator
// new, so it is built apart from the other tests (and not under the sanitizers, which own new).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/GameSceneFixture.h"
#include "InputEngine.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class SteadyFrames : public GameSceneTest {
protected:
    // Allocations made by `frames` frames, each preceded by `beforeFrame`.
    template <class BeforeFrame>
    long AllocationsOver(int frames, BeforeFrame beforeFrame) {
        const long before = allocations.load();
        for (int i = 0; i < frames; ++i) {
            beforeFrame(i);
            SceneHost::RunFrame(kFrame);
        }
        return allocations.load() - before;
    }
};

// Without this the zero counts below could come from a counter that is never called.
TEST_F(SteadyFrames, TheCounterSeesTheGamesAllocations) {
    PrepareStore();
    const long before = allocations.load();
    StartGame();
    EXPECT_GT(allocations.load() - before, 0) << "loading the game scene";
}

TEST_F(SteadyFrames, AQuietBoardAllocatesNothing) {
    PrepareStore();
    StartGame();
    RunSeconds(1);  // the deal is over, the game waits for a touch
    EXPECT_EQ(AllocationsOver(120, [](int) {}), 0);
}

TEST_F(SteadyFrames, DraggingAPieceOverTheBoardAllocatesNothing) {
    PrepareStore(SavedGame(0, {"..........", "..........", "..........", "..........", "..........",
                               "..........", "..........", "..........", "..........", ".........."},
                           {17, 8, 4}));
    GameManager& gm = StartGame();
    // Back and forth across the board, past its right edge where the piece no longer fits: the
    // preview tints and restores cells every frame.
    const Vec2 left = FingerOver(1, 0, 5);
    const Vec2 right = FingerOver(1, 9, 5);
    Press(SlotCentrePixels(1));
    ASSERT_TRUE(gm.touchedPiece);
    RunFrames(12);  // lifted: the piece has caught up with the finger
    const long made = AllocationsOver(120, [&](int i) {
        const float f = static_cast<float>(i % 40) / 39;
        Input::QueueMove(left + (right - left) * f);
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(gm.touchedPiece);
}

// The burst of a big score runs while play goes on: its stars pop without starting sequences.
TEST_F(SteadyFrames, AStarBurstAllocatesNothingOnceStarted) {
    PrepareStore();
    GameManager& gm = StartGame();
    RunSeconds(1);
    gm.StartSequence(gm.StarsAnimation(0.5f));  // starting it may allocate its frame
    ASSERT_TRUE(gm.isPraising);
    EXPECT_EQ(AllocationsOver(120, [](int) {}), 0);
    EXPECT_FALSE(gm.isPraising);
    EXPECT_FALSE(gm.starTutorialContainer->activeInHierarchy()) << "the burst has played to its end";
}

}  // namespace

namespace {

Sequence TickForever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
        co_await Wait(0.05f);
    }
}

TEST_F(SteadyFrames, ResumingSequencesAllocatesNothing) {
    PrepareStore();
    GameManager& gm = StartGame();
    RunSeconds(1);
    int ticks[8] = {};
    for (int& t : ticks) gm.StartSequence(TickForever(&t));  // starting one may allocate its frame
    RunFrames(2);
    EXPECT_EQ(AllocationsOver(120, [](int) {}), 0);
    EXPECT_GT(ticks[7], 20);
}

}  // namespace
