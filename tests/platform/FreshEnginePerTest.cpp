// Every test starts on an engine of its own, whether or not its fixture makes one (a fixture's
// stands in front of it): nothing one test leaves in the engine reaches the next. Tests share their
// process with many others (ctest runs each test binary as a few shards), so SDL, which keeps its
// own state beside the engine, is shut down after each test as well: the sound subsystem, which
// the engine leaves up after a failed device open as a game does, would otherwise hand the driver
// SDL picked to every later test, whatever SDL_AUDIODRIVER they set.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "EngineContext.h"

namespace {
class FreshEnginePerTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine_.reset();
        // As at the end of a process: every subsystem whatever its count of inits, and the hints.
        SDL_Quit();
    }

    std::optional<EngineContext> engine_;
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEnginePerTest);
    return true;
}();
}  // namespace
