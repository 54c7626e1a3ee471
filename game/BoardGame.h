#pragma once
// The rules of the game as a plain value: the board, the hand of three, the score, whether a piece
// fits, the deal, the saved-game record, and one lay of a piece from a slot at an anchor cell.
// No scene and no engine beyond JSON and the random source: the controller shows what it answers.

#include <array>
#include <string>
#include <string_view>

#include "Board.h"
#include "LineClear.h"
#include "PieceGenerator.h"
#include "PraisedBest.h"
#include "SavedGameRecord.h"

// What adding points did beyond the score: the best it carried the score past, and whether the
// points are worth a star burst.
struct PointsAdded {
    PraisedBest praise = PraisedBest::None;
    bool starBurst = false;
};

// Everything one lay changed, in the order the controller shows it.
struct LayOutcome {
    bool laid = false;  // false: the piece does not fit there and nothing changed
    int colorIndex = 0;
    // The cells filled, one per block of the shape in reading order (ShapeBlocks).
    std::array<CellCoord, kMaxShapeBlocks> cells{};
    int cellCount = 0;
    PointsAdded placement;  // the placement points: blocks + 1
    LineClear clear;        // the lines cleared, with each block's delay and the line points
    PointsAdded lines;
    bool handEmptied = false;  // the slot was the hand's last piece; a new hand is dealt
    bool lost = false;         // nothing of the hand (the new one, when dealt) fits any more
};

class BoardGame {
public:
    BoardGrid grid{};
    std::array<bool, 3> boxHasPiece{};
    std::array<int, 3> boxPieceId{};
    int currentScore = 0;
    // In the tutorial no points count, and no hand is dealt and no game lost by a lay.
    bool isOnTutorial = false;

    // Whether the piece fits with the top-left cell of its bounding box on (x, y); an anchor that
    // puts any block off the board does not fit.
    bool CanPlacePieceInCoord(int piece_id, int x, int y) const;
    // Whether any piece still in the hand fits somewhere; an empty hand has no move.
    bool HasPossibleMove() const;
    // Clears the full columns, then the full rows, found on the board as it is, and adds the line
    // points; the board is free at once, the answer says which blocks go and when.
    LineClear ClearLines(const PeriodBests& bests, PointsAdded& added);
    // Adds points to the score, saying which stored best they carry it past.
    PointsAdded AddPointsToScore(int points, const PeriodBests& bests);

    // Three new pieces, all drawn before any is shown.
    void DealHand();
    // Lays the piece of `slot` with its bounding box's top-left cell on `anchor`.
    LayOutcome Lay(int slot, CellCoord anchor, const PeriodBests& bests);

    // An empty board, an empty hand and no score.
    void Clear();
    SavedGame Record() const;
    std::string SavedGameText() const;
    // Takes the stored record's position; false (and nothing changed) when it cannot be used.
    bool LoadSavedGame(std::string_view text);

    // The hand as the record holds it: each slot's piece id, kLaidSlot for a slot already laid.
    std::array<int, 3> RecordedHand() const;
    static const PieceShape& Shape(int piece_id);
    static bool IsPieceId(int piece_id);
};
