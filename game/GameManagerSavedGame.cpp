// The game in progress as one compact JSON record under "currentGame":
// {"score":N,"grid":[[10 values of row 0],...,[row 9]],"box":[a,b,c]}, -1 for a slot already laid.

#include "GameManager.h"
#include "Json.h"
#include "PrefsStore.h"

namespace {
constexpr int kLaidSlot = -1;
constexpr int kMaxColorIndex = 6;
constexpr int kMaxPieceId = 18;

struct SavedGame {
    int score = 0;
    BoardGrid grid{};
    std::array<int, 3> box{};
};

bool HasSize(const Json* value, std::size_t size) { return value && value->is_array() && value->size() == size; }

// Reads the record, or answers false when it cannot be used. Values the game never writes count
// as unusable too: a restored cell must be a colour and a slot a piece id or empty.
bool ReadSavedGame(const std::string& text, SavedGame& out) {
    const Json record = JsonRead::Parse(text);
    if (!record.is_object()) return false;
    const Json* score = JsonRead::Member(record, "score");
    const Json* grid = JsonRead::Member(record, "grid");
    const Json* box = JsonRead::Member(record, "box");
    if (!score || !HasSize(grid, kBoardSize) || !HasSize(JsonRead::Element(*grid, 0), kBoardSize) || !HasSize(box, 3))
        return false;

    out.score = JsonRead::Int(score);
    if (out.score > kMaxScore) return false;
    for (int y = 0; y < kBoardSize; ++y) {
        // Rows after the first may be short (or not rows at all): their missing cells are empty.
        const Json* row = JsonRead::Element(*grid, static_cast<std::size_t>(y));
        for (int x = 0; x < kBoardSize; ++x) {
            const int value = row ? JsonRead::Int(JsonRead::Element(*row, static_cast<std::size_t>(x))) : 0;
            if (value < 0 || value > kMaxColorIndex) return false;
            out.grid[x][y] = value;
        }
    }
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const int id = JsonRead::Int(JsonRead::Element(*box, slot));
        if (id < kLaidSlot || id > kMaxPieceId) return false;
        out.box[slot] = id;
    }
    return true;
}
}  // namespace

Json GameManager::SavedGameRecord(int score, const BoardGrid& grid, const std::array<int, 3>& box) {
    Json record = Json::object();
    record["score"] = score;
    Json rows = Json::array();
    for (int y = 0; y < kBoardSize; ++y) {
        Json row = Json::array();
        for (int x = 0; x < kBoardSize; ++x) row.push_back(grid[x][y]);
        rows.push_back(std::move(row));
    }
    record["grid"] = std::move(rows);
    record["box"] = Json::array({box[0], box[1], box[2]});
    return record;
}

std::string GameManager::SavedGameText(int score, const BoardGrid& grid, const std::array<int, 3>& box) {
    return SavedGameRecord(score, grid, box).dump();
}

std::array<int, 3> GameManager::RecordedHand() const {
    std::array<int, 3> box{};
    for (std::size_t slot = 0; slot < 3; ++slot) box[slot] = boxHasPiece[slot] ? boxPieceId[slot] : kLaidSlot;
    return box;
}

void GameManager::SaveGame() {
    if (gameEnded) return;
    PrefsStore::SetString("currentGame", SavedGameText(currentScore, grid, RecordedHand()));
}

bool GameManager::LoadGame() {
    if (!PrefsStore::HasKey("currentGame")) return false;
    SavedGame saved;
    if (!ReadSavedGame(PrefsStore::GetString("currentGame"), saved)) {
        PrefsStore::DeleteKey("currentGame");
        return false;
    }

    currentScore = saved.score;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            grid[x][y] = saved.grid[x][y];
            if (grid[x][y] == 0) continue;
            SceneObject& block = Instantiate(*blockTemplate, *board);
            block.AddImage().picture = woodyCube;
            block.rect().sizeDelta = {cellWidth, 1.15f * cellWidth};
            PlaceBlockInCoordinate(block, x, y);
            gridRect[x][y] = block.ref();
        }
    SortBlocksOrder();

    for (std::size_t slot = 0; slot < 3; ++slot) {
        boxPieceId[slot] = saved.box[slot];
        boxHasPiece[slot] = saved.box[slot] >= 0;
        if (boxHasPiece[slot]) DisplayPieceInBox(saved.box[slot], static_cast<int>(slot));
    }
    return true;
}

void GameManager::OnApplicationPause(bool paused) {
    applicationPaused = paused;
    if (paused) SaveGame();
}
