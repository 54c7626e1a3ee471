#pragma once
// The game in progress as one compact JSON record under "currentGame":
// {"score":N,"grid":[[10 values of row 0],...,[row 9]],"box":[a,b,c]}, -1 for a slot already laid.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Board.h"
#include "Json.h"

inline constexpr int kLaidSlot = -1;

struct SavedGame {
    int score = 0;
    BoardGrid grid{};
    std::array<int, 3> box{};
};

Json SavedGameRecord(const SavedGame& game);
// The exact stored text: compact JSON, members in the order above.
std::string SavedGameText(const SavedGame& game);
// The record, or nullopt when it cannot be used. Values the game never writes count as unusable
// too: a cell must be empty or a colour, a slot a piece id or laid, the score within kMaxScore.
std::optional<SavedGame> ReadSavedGame(std::string_view text);
