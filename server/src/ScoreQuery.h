#pragma once
// The query of one score request: "p=ID", then optionally "s=SCORE" and "at".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ScoreQuery {
    std::string playerId;               // empty: the player asks for a new id
    std::optional<std::int64_t> score;  // absent: only the standing is asked for
    bool allTime = false;               // the all-time standing is wanted too
};

// The game never sends more than this; a bigger score did not come from a game.
constexpr std::int64_t kMaxScore = 100'000'000;

// Reads the query text after '?'. nullopt when it is malformed: no "p", a key given twice, a
// score that is not plain decimal digits within [0, kMaxScore]. Unknown keys are ignored so
// that a newer game can add some without being refused by an older server.
std::optional<ScoreQuery> ParseScoreQuery(std::string_view query);
