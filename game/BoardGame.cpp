/*
 * Applies the rules of play to a grid of colour indices and a hand of three slots. A lay is tested
 * for fit before anything changes, then scores the placement, fills the cells, frees the slot and
 * clears full lines. Outside the tutorial it next refills an emptied hand and looks for a
 * remaining move. Both awards pass through one scoring method, and the position converts to and
 * from a saved record.
 */
#include "BoardGame.h"

#include <cstdint>
#include <limits>

// Does not check the id: a negative one would become a huge index, so test it with IsPieceId
// first.
const PieceShape& BoardGame::Shape(int piece_id) {
    return PieceGenerator::Catalogue()[static_cast<std::size_t>(piece_id)];
}

bool BoardGame::IsPieceId(int piece_id) {
    return piece_id >= 0 && static_cast<std::size_t>(piece_id) < PieceGenerator::Catalogue().size();
}

// A piece three columns wide fits at x = 7 (7 + 3 = 10) but not at x = 8.
bool BoardGame::CanPlacePieceInCoord(int piece_id, int x, int y) const {
    if (!IsPieceId(piece_id)) return false;
    const PieceShape& shape = Shape(piece_id);
    const int w = ShapeWidth(shape);
    const int h = ShapeHeight(shape);
    // Every column and row of a shape's bounding box holds a block, so a box that leaves the board
    // on any side puts a block off it.
    if (x < 0 || y < 0 || x + w > kBoardSize || y + h > kBoardSize) return false;
    // Gaps in the bounding box may lie over filled cells; only the shape's own blocks collide.
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r)
            if (IsBlock(shape, c, r) && grid[x + c][y + r] > 0) return false;
    return true;
}

bool BoardGame::HasPossibleMove() const {
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (!boxHasPiece[slot]) continue;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (CanPlacePieceInCoord(boxPieceId[slot], x, y)) return true;
    }
    return false;
}

PointsAdded BoardGame::AddPointsToScore(int points, const PeriodBests& bests) {
    if (points == 0 || isOnTutorial) return {};
    // BestPassed needs the score as it stood before these points, so this must precede the update.
    const PointsAdded added{BestPassed(currentScore, points, bests), points >= 20};
    // Saturates rather than wrapping round to a negative score.
    const std::int64_t after = std::int64_t(currentScore) + points;
    currentScore = after > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(after);
    return added;
}

LineClear BoardGame::ClearLines(const PeriodBests& bests, PointsAdded& added) {
    const LineClear clear = FindLineClear(grid);
    for (int i = 0; i < clear.blockCount; ++i) {
        const CellCoord cell = clear.blocks[static_cast<std::size_t>(i)].cell;
        grid[cell.x][cell.y] = 0;
    }
    added = AddPointsToScore(clear.points, bests);
    return clear;
}

void BoardGame::DealHand() {
    const int pieceCount = static_cast<int>(PieceGenerator::Catalogue().size());
    for (std::size_t slot = 0; slot < 3; ++slot) {
        boxPieceId[slot] = DrawPieceId(pieceCount);
        boxHasPiece[slot] = true;
    }
}

LayOutcome BoardGame::Lay(int slot, CellCoord anchor, const PeriodBests& bests) {
    LayOutcome out;
    if (slot < 0 || slot > 2) return out;
    const std::size_t s = static_cast<std::size_t>(slot);
    const int id = boxPieceId[s];
    if (!boxHasPiece[s] || !CanPlacePieceInCoord(id, anchor.x, anchor.y)) return out;

    const ShapeBlocks blocks(Shape(id));
    out.laid = true;
    // The colour follows from the id alone: ids 0 and 6 both give 1, id 5 gives 6, and none gives
    // 0, which would mark the cell empty.
    out.colorIndex = id % 6 + 1;
    out.placement = AddPointsToScore(blocks.count + 1, bests);
    for (int i = 0; i < blocks.count; ++i) {
        const CellCoord offset = blocks.offsets[static_cast<std::size_t>(i)];
        const CellCoord cell{anchor.x + offset.x, anchor.y + offset.y};
        grid[cell.x][cell.y] = out.colorIndex;
        out.cells[static_cast<std::size_t>(i)] = cell;
    }
    out.cellCount = blocks.count;
    boxHasPiece[s] = false;
    // Lines go before the search for a move, so the cells they free count as room.
    out.clear = ClearLines(bests, out.lines);
    if (isOnTutorial) return out;

    out.handEmptied = !boxHasPiece[0] && !boxHasPiece[1] && !boxHasPiece[2];
    // Dealing comes first because an empty hand has no move and would read as a loss.
    if (out.handEmptied) DealHand();
    out.lost = !HasPossibleMove();
    return out;
}

// Leaves isOnTutorial as it was.
void BoardGame::Clear() {
    grid = {};
    boxHasPiece = {};
    boxPieceId = {};
    currentScore = 0;
}

std::array<int, 3> BoardGame::RecordedHand() const {
    std::array<int, 3> box{};
    for (std::size_t slot = 0; slot < 3; ++slot) box[slot] = boxHasPiece[slot] ? boxPieceId[slot] : kLaidSlot;
    return box;
}

SavedGame BoardGame::Record() const { return {currentScore, grid, RecordedHand()}; }

std::string BoardGame::SavedGameText() const { return ::SavedGameText(Record()); }

bool BoardGame::LoadSavedGame(std::string_view text) {
    const std::optional<SavedGame> saved = ReadSavedGame(text);
    if (!saved) return false;
    currentScore = saved->score;
    grid = saved->grid;
    for (std::size_t slot = 0; slot < 3; ++slot) {
        boxPieceId[slot] = saved->box[slot];
        // A negative entry means an empty slot; the id stays negative, so check boxHasPiece before
        // using it.
        boxHasPiece[slot] = saved->box[slot] >= 0;
    }
    return true;
}
