// Frames in a steady state must not touch the heap: a piece dragged around, a quiet board, the
// sequences that wait between frames, and the busiest frames the game has, those of a six-line
// clear with its flights, praise, counter and confetti, drawn into the software renderer. This
// binary counts every call of operator new and of malloc, calloc and realloc (the C libraries
// under the renderer and the fonts allocate through those), so it is built apart from the other
// tests (and not under the sanitizers, which own both).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "DrawTarget.h"
#include "game/GameSceneFixture.h"
#include "InputEngine.h"

namespace {
std::atomic<long> allocations{0};  // operator new
std::atomic<long> mallocs{0};      // malloc, calloc, realloc

using MallocFn = void* (*)(std::size_t);
using FreeFn = void (*)(void*);
using CallocFn = void* (*)(std::size_t, std::size_t);
using ReallocFn = void* (*)(void*, std::size_t);
MallocFn realMalloc = nullptr;
FreeFn realFree = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;

// dlsym may itself ask for memory before the real functions are known; it gets it from here.
alignas(std::max_align_t) unsigned char bootstrap[16384];
std::size_t bootstrapUsed = 0;
bool resolving = false;

bool FromBootstrap(const void* p) {
    return p >= static_cast<const void*>(bootstrap) && p < static_cast<const void*>(bootstrap + sizeof bootstrap);
}

void* BootstrapTake(std::size_t size) {
    const std::size_t aligned = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (bootstrapUsed + aligned > sizeof bootstrap) std::abort();
    void* p = bootstrap + bootstrapUsed;
    bootstrapUsed += aligned;
    return p;
}

void ResolveRealAllocator() {
    resolving = true;
    realMalloc = reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc"));
    realFree = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free"));
    realCalloc = reinterpret_cast<CallocFn>(dlsym(RTLD_NEXT, "calloc"));
    realRealloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
    resolving = false;
}

bool Ready() {
    if (!realMalloc && !resolving) ResolveRealAllocator();
    return realMalloc != nullptr;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    if (!Ready()) return BootstrapTake(size);
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return realMalloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (!Ready()) return std::memset(BootstrapTake(count * size), 0, count * size);
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return realCalloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (!Ready() || FromBootstrap(p)) {
        void* moved = malloc(size);
        if (p && moved) std::memcpy(moved, p, size);  // bootstrap blocks are never read past their end here
        return moved;
    }
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return realRealloc(p, size);
}
void free(void* p) {
    if (!p || FromBootstrap(p)) return;
    if (Ready()) realFree(p);
}
}

// operator new goes to the real malloc, so that each allocation is counted once.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (!Ready()) return BootstrapTake(size);
    if (void* p = realMalloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }

namespace {

class SteadyFrames : public GameSceneTest {
protected:
    static long Made() { return allocations.load() + mallocs.load(); }

    // Allocations made by `frames` frames, each preceded by `beforeFrame`.
    template <class BeforeFrame>
    long AllocationsOver(int frames, BeforeFrame beforeFrame) {
        const long before = Made();
        for (int i = 0; i < frames; ++i) {
            beforeFrame(i);
            SceneHost::RunFrame(kFrame);
        }
        return Made() - before;
    }
};

// Without this the zero counts below could come from a counter that is never called.
TEST_F(SteadyFrames, TheCounterSeesTheGamesAllocations) {
    PrepareStore();
    const long newBefore = allocations.load();
    const long mallocBefore = mallocs.load();
    StartGame();
    EXPECT_GT(allocations.load() - newBefore, 0) << "loading the game scene";
    EXPECT_GT(mallocs.load() - mallocBefore, 0) << "the pictures and fonts the scene loads";
}

TEST_F(SteadyFrames, AQuietBoardAllocatesNothing) {
    PrepareStore();
    StartGame();
    RunSeconds(1);  // the deal is over, the game waits for a touch
    EXPECT_EQ(AllocationsOver(120, [](int) {}), 0);
}

TEST_F(SteadyFrames, DraggingAPieceOverTheBoardAllocatesNothing) {
    PrepareStore(SavedGameOf(0, {"..........", "..........", "..........", "..........", "..........",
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

namespace {

// Columns 3..5 and rows 3..5 full but for the 3 x 3 square between them: the square (piece 17)
// clears six lines at once, 51 blocks (crossings go once), which is the most one move can clear.
constexpr Rows kSixLinesBarOneSquare{"...222....", "...222....", "...222....", "222...2222", "222...2222",
                                     "222...2222", "...222....", "...222....", "...222....", "...222...."};

class BusiestFrames : public SteadyFrames {
protected:
    // The clear passes the day's best, so a praise with its confetti opens, and the counter has
    // 210 points to count.
    GameManager& StartBeforeTheClear(const Rows& rows = kSixLinesBarOneSquare) {
        PrepareStore(SavedGameOf(100, rows, {17, 4, 4}));
        GameManager& gm = StartGame();
        // As the boot scene does: the bests' periods are fixed and the clock has been read once.
        Session().scores.LoadScores();
        Session().scores.bestAllTimeScore = Session().scores.bestMonthlyScore = Session().scores.bestWeeklyScore = 100000;
        Session().scores.bestDailyScore = 150;
        std::string error;
        target_ = DrawTarget::Offscreen(1080, 2000, error);
        EXPECT_TRUE(target_) << error;
        RunSeconds(1);
        return gm;
    }

    struct FrameCounts {
        long logic = 0;    // the frame's game logic and sequences
        long drawing = 0;  // drawing it into the software renderer
    };
    // One frame, drawn when `draw` says so, preceded by `input`.
    template <class Input>
    FrameCounts Frame(Input input, bool draw = true) {
        FrameCounts counts;
        const long before = Made();
        input();
        SceneHost::RunFrame(kFrame);
        const long afterLogic = Made();
        if (draw) target_->Draw();
        counts.logic = afterLogic - before;
        counts.drawing = Made() - afterLogic;
        return counts;
    }

    std::unique_ptr<DrawTarget> target_;
};

TEST_F(BusiestFrames, ASixLineClearWithItsFlightsPraiseCounterAndConfettiAllocatesNothingInTheGame) {
    GameManager& gm = StartBeforeTheClear();
    Vec2 from, to;
    ASSERT_TRUE(gm.DragPoints(0, 3, 3, from, to));
    // The press and the slide: the piece is lifted and follows the finger.
    Frame([&] { Input::QueueDown(from); });
    for (int i = 1; i <= 8; ++i) Frame([&] { Input::QueueMove(from + (to - from) * (static_cast<float>(i) / 8)); });
    target_->Draw();  // what the held piece looks like is drawn once before the drop

    const FrameCounts drop = Frame([&] { Input::QueueUp(to); });
    ASSERT_EQ(gm.game.grid[4][4], 0) << "the six lines were cleared";
    ASSERT_TRUE(gm.isTextPraising);
    ASSERT_TRUE(gm.incrementingScore);
    ASSERT_TRUE(gm.sendingConfettis);
    EXPECT_EQ(drop.logic, 0) << "the drop: 51 flights, their sounds, the praise, the counter and the confetti start";

    // 7 s: the flights end after about 1.5 s, the banner after 3 s, the confetti after 6 s and
    // the counter after 7 s.
    long logic = 0;
    long drawnWithoutNewText = 0;
    long drawnWithNewText = 0;
    int framesWithNewText = 0;
    int drawn = 0;
    for (int i = 0; i < 420; ++i) {
        // Drawn in every frame of the flights and the banner's opening, then now and then: a
        // software frame of this size takes tens of milliseconds.
        const bool draw = i < 60 || i % 30 == 0;
        const std::string shownBefore = TextOf("currentScoreText");
        const FrameCounts f = Frame([] {}, draw);
        logic += f.logic;
        if (!draw) continue;
        ++drawn;
        if (TextOf("currentScoreText") == shownBefore) {
            drawnWithoutNewText += f.drawing;
        } else {
            ++framesWithNewText;
            drawnWithNewText += f.drawing;
        }
    }
    EXPECT_EQ(logic, 0) << "the game logic of the frames after the drop";
    ASSERT_GT(framesWithNewText, 5);
    // Set apart: SDL's software renderer builds temporary surfaces inside every copy it draws
    // (about two allocations a copy), and the font library allocates while rasterising a score
    // that has changed. Neither is the game's; both are reported, not held to zero.
    const long perFrame = drawnWithoutNewText / (drawn - framesWithNewText);
    const long perNewText = drawnWithNewText / framesWithNewText - perFrame;
    RecordProperty("sdlRendererAllocationsPerFrame", std::to_string(perFrame));
    RecordProperty("fontAllocationsPerNewScore", std::to_string(perNewText));
    std::printf("drawing: %ld allocations a frame inside SDL's software renderer; %ld more when the score "
                "text has changed (font rasteriser, texture upload), in %d of %d frames\n",
                perFrame, perNewText, framesWithNewText, drawn);
    EXPECT_FALSE(gm.isTextPraising);
    EXPECT_FALSE(gm.sendingConfettis);
}

TEST_F(BusiestFrames, StartingSixtyFlightsAllocatesNothing) {
    const char* nineFull = "222222222.";  // no line is full; the flights are started by hand
    GameManager& gm = StartBeforeTheClear(
        {nineFull, nineFull, nineFull, nineFull, nineFull, nineFull, nineFull, nineFull, nineFull, nineFull});
    const long before = Made();
    int started = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            if (gm.gridRect[x][y] && started < 60) {
                gm.StartSequence(gm.DestroyBlockOnBoard(gm.gridRect[x][y], 0.01f * static_cast<float>(started), 1));
                ++started;
            }
    ASSERT_EQ(started, 60);
    EXPECT_EQ(Made() - before, 0);
    EXPECT_EQ(AllocationsOver(120, [](int) {}), 0) << "and flying them";
}

}  // namespace
