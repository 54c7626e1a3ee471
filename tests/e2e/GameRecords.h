#pragma once
// Stored data for end-to-end runs, written as the game writes it: saved-game records and the
// prefs around them, plus the script lines that bring a run into a game.

#include <string>
#include <vector>

#include "Json.h"

namespace e2e::records {

// Boot, then the title's Play button (shown once the title animation has played, about 4 s into
// the title scene), then the game scene's first frames.
inline const std::string kToTheGame = "until-scene 1\nwait 4.1\ntap playBtn\nuntil-scene 2\nwait 0.2\n";

inline std::string Row(const std::string& cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) out += std::string(i ? "," : "") + (cells[i] == '.' ? '0' : cells[i]);
    return out + "]";
}

// A record as the game stores it: rows top first, '.' for an empty cell.
inline std::string Record(int score, const std::vector<std::string>& rows, const std::string& box) {
    std::string grid;
    for (const std::string& row : rows) grid += (grid.empty() ? "" : ",") + Row(row);
    return R"({"score":)" + std::to_string(score) + R"(,"grid":[)" + grid + R"(],"box":)" + box + "}";
}

inline const std::vector<std::string> kEmpty(10, "..........");

// Two free cells in every row and column and no free 3 x 3 area.
inline const std::vector<std::string> kCrowded{".2222.2222", "2.2222.222", "22.2222.22", "222.2222.2", "2222.2222.",
                                               ".2222.2222", "2.2222.222", "22.2222.22", "222.2222.2", "2222.2222."};

// A crowded board at 40 points whose hand is two squares and a single block: laying the block on
// (0, 0) scores 2 and loses the game at 42.
inline const std::string kOneMoveFromTheEnd = Record(40, kCrowded, "[17,4,17]");
inline const std::string kLastMove = "drag 1 0 0\n";

inline Json PrefsWith(const std::string& currentGame) {
    Json prefs = {{"tutorial", 1}, {"music", 0}};
    if (!currentGame.empty()) prefs["currentGame"] = currentGame;
    return prefs;
}

// No saved game, and the next fresh game is the tenth since the last rate prompt: it asks.
inline Json PrefsWithTheRatePromptDue() {
    Json prefs = PrefsWith("");
    prefs["ratecalls"] = 9;
    return prefs;
}

}  // namespace e2e::records
