/*
 * Converts a game in progress to JSON text and back. Writing trusts the game's values, while
 * reading checks structure and ranges and gives up on the first bad one, so a caller gets a
 * complete game or nothing.
 */
#include "SavedGameRecord.h"

namespace {
constexpr int kMaxColorIndex = 6;
// The last index of the 19 shapes in PieceGenerator's catalogue. A shape added there without
// raising this would make saves that hold it unreadable.
constexpr int kMaxPieceId = 18;

bool HasSize(const Json* value, std::size_t size) { return value && value->is_array() && value->size() == size; }
}  // namespace

Json SavedGameRecord(const SavedGame& game) {
    Json record = Json::object();
    record["score"] = game.score;
    Json rows = Json::array();
    // The grid is indexed [x][y] but stored row by row, so y is the outer loop here and in
    // ReadSavedGame; swapping one alone would transpose the board.
    for (int y = 0; y < kBoardSize; ++y) {
        Json row = Json::array();
        for (int x = 0; x < kBoardSize; ++x) row.push_back(game.grid[x][y]);
        rows.push_back(std::move(row));
    }
    record["grid"] = std::move(rows);
    record["box"] = Json::array({game.box[0], game.box[1], game.box[2]});
    return record;
}

std::string SavedGameText(const SavedGame& game) { return SavedGameRecord(game).dump(); }

std::optional<SavedGame> ReadSavedGame(std::string_view text) {
    const Json record = JsonRead::Parse(text);
    if (!record.is_object()) return std::nullopt;
    const Json* score = JsonRead::Member(record, "score");
    const Json* grid = JsonRead::Member(record, "grid");
    const Json* box = JsonRead::Member(record, "box");
    // The order matters: HasSize proves grid non-null before it is dereferenced for its first row.
    if (!score || !HasSize(grid, kBoardSize) || !HasSize(JsonRead::Element(*grid, 0), kBoardSize) || !HasSize(box, 3))
        return std::nullopt;

    SavedGame out;
    out.score = JsonRead::Int(score);
    if (out.score > kMaxScore) return std::nullopt;
    for (int y = 0; y < kBoardSize; ++y) {
        // Rows after the first may be short (or not rows at all): their missing cells are empty.
        const Json* row = JsonRead::Element(*grid, static_cast<std::size_t>(y));
        for (int x = 0; x < kBoardSize; ++x) {
            const int value = row ? JsonRead::Int(JsonRead::Element(*row, static_cast<std::size_t>(x))) : 0;
            if (value < 0 || value > kMaxColorIndex) return std::nullopt;
            out.grid[x][y] = value;
        }
    }
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const int id = JsonRead::Int(JsonRead::Element(*box, slot));
        // Accepts -1 for a laid slot and piece ids 0 to 18.
        if (id < kLaidSlot || id > kMaxPieceId) return std::nullopt;
        out.box[slot] = id;
    }
    return out;
}
