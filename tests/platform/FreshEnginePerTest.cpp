// Every test starts on an engine of its own, whether or not its fixture makes one (a fixture's
// stands in front of it): nothing one test leaves in the engine reaches the next.
#include <gtest/gtest.h>

#include <optional>

#include "EngineContext.h"

namespace {
class FreshEnginePerTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine_.reset(); }

    std::optional<EngineContext> engine_;
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEnginePerTest);
    return true;
}();
}  // namespace
