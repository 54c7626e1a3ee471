// The "scores" record as a game over finds it: any text. Reading it and recording a finished game
// must not fail, and the bests the game then holds must be what the next launch reads back.

#include <array>

#include "FinishedGame.h"
#include "FuzzWorld.h"
#include "GameSession.h"
#include "LocalClock.h"
#include "LocalClockEngine.h"

namespace {
std::array<int, 4> Bests() {
    return {Session().scores.bestDailyScore, Session().scores.bestWeeklyScore, Session().scores.bestMonthlyScore,
            Session().scores.bestAllTimeScore};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    // A fixed day, so that an input's dated periods mean the same on every run.
    LocalClock::SetStart({2026, 12, 18, 10, 0, 0});
    PrefsStore::SetString("scores", InputText(data, size));
    StartFreshSession();
    Session().scores.LoadScores();

    // No score submission component: the new bests are only recorded.
    constexpr int kScore = 4321;
    RecordFinishedGame(Session().scores, kScore);
    const std::array<int, 4> afterGame = Bests();
    for (const int best : afterGame) FUZZ_CHECK(best >= kScore);
    FUZZ_CHECK(JsonRead::Parse(PrefsStore::GetString("scores")).is_object());

    StartFreshSession();
    Session().scores.LoadScores();
    FUZZ_CHECK(Bests() == afterGame);
    return 0;
}
