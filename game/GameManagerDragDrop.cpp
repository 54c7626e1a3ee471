// Drag and drop, the whole of play: a piece is lifted from its hand slot, follows the finger
// (held kLiftAboveFinger above it) with a preview of where it would land, and on release is laid
// or sent back. Where it lands is one cell, the anchor, found once from where the piece is going;
// each block lands its whole-cell offset from it, so a piece is laid whole in its shape or not at
// all, and the preview tints exactly the cells the lay would fill.

#include <utility>

#include "GameManager.h"
#include "Input.h"
#include "SoundManager.h"
#include "StoredData.h"
#include "Time.h"

void GameManager::OnTouch(const TouchEvent& touch) {
    // Played in this frame's update, which comes next: the drag's steps keep their order there.
    frameTouch = touch;
}

void GameManager::OnUpdate() {
    const std::optional<TouchEvent> touch = std::exchange(frameTouch, std::nullopt);
    if (touch && (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Moved)) fingerPixels = touch->position;
    const bool released = touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
    if (gamePaused || gameEnded) {
        // Frozen: a touch begun now picks nothing up, and a held piece let go now is dropped in the
        // next frame of play.
        if (released && fingerIsDown) {
            fingerIsDown = false;
            dropAtNextFrame = true;
        }
        return;
    }
    if (!applicationPaused) tAutoSave += Time::deltaTime();

    if (dropAtNextFrame) {
        dropAtNextFrame = false;
        if (touchedPiece) Drop();
        return;
    }
    if (touch && touch->phase == TouchPhase::Began) {
        fingerIsDown = true;
        touchPos = pixelToUIVector2(fingerPixels);
        PickUp();
        return;
    }
    if (touch && touch->phase == TouchPhase::Ended) {
        fingerIsDown = false;
        // The release's own position is not read: the drop uses the last target held.
        if (touchedPiece) Drop();
        return;
    }
    if (!fingerIsDown) return;
    if (touchedPiece) {
        touchPos = pixelToUIVector2(fingerPixels);
        FollowFinger();
        PreviewPlacement();
    }
    // A cancelled touch is not a release: the piece follows it in this frame and is dropped in the
    // next, the first without a touch.
    if (touch && touch->phase == TouchPhase::Canceled) {
        fingerIsDown = false;
        dropAtNextFrame = touchedPiece != nullptr;
    }
}

int GameManager::HeldPieceId() const { return game.boxPieceId[static_cast<std::size_t>(checkBoxTouch)]; }

CellCoord GameManager::HeldPieceAnchor() const {
    const PieceShape& shape = BoardGame::Shape(HeldPieceId());
    // The blocks sit a cell apart around the container's centre; the top-left cell's centre is
    // half the shape's size less half a cell up and to the left of it.
    const Vec2 topLeftCell{(1 - static_cast<float>(ShapeWidth(shape))) * cellWidth / 2,
                           (static_cast<float>(ShapeHeight(shape)) - 1) * cellWidth / 2};
    return posToCoordinate(targetPos + boardPadding + topLeftCell);
}

void GameManager::PickUp() {
    // A piece whose release was never seen (a new touch began right away) goes home first, so it
    // cannot be stranded over the board.
    if (touchedPiece) SendHeldPieceHome();
    touchedPiece.reset();
    checkBoxTouch = hasTouchBox(touchPos);
    if (checkBoxTouch == -1 || !game.boxHasPiece[static_cast<std::size_t>(checkBoxTouch)]) return;
    SceneObject& box = *boxes[static_cast<std::size_t>(checkBoxTouch)];
    if (box.childCount() == 0) return;

    tHold = 0;
    targetPos = touchPos + kLiftAboveFinger;
    SceneObject& piece = box.child(box.childCount() - 1);
    touchedPiece = piece.ref();
    piece.SetParent(dragLayer, true);
    liftedBlocks.clear();
    piece.CollectDescendants(liftedBlocks);
    liftedBlockCount = static_cast<int>(liftedBlocks.size());
    hoveredCellCount = 0;
}

void GameManager::FollowFinger() {
    targetPos = touchPos + kLiftAboveFinger;
    tHold += 10 * Time::deltaTime();
    RectTransform& rect = touchedPiece->rect();
    if (tHold < 1) {
        rect.anchoredPosition += (targetPos - rect.anchoredPosition) * tHold;
        rect.scale += (Vec2{1, 1} - rect.scale) * tHold;
    } else {
        rect.anchoredPosition = targetPos;
        rect.scale = {1, 1};
    }
}

void GameManager::RestoreTintedCells() {
    for (int i = 0; i < hoveredCellCount; ++i) {
        const CellCoord tinted = hoveredCell[static_cast<std::size_t>(i)];
        SetColorOfCell(tinted.x, tinted.y);
    }
    hoveredCellCount = 0;
}

void GameManager::PreviewPlacement() {
    RestoreTintedCells();
    const int id = HeldPieceId();
    const CellCoord anchor = HeldPieceAnchor();
    canLayHere = game.CanPlacePieceInCoord(id, anchor.x, anchor.y);
    if (!canLayHere) return;
    const ShapeBlocks blocks(BoardGame::Shape(id));
    for (int i = 0; i < blocks.count; ++i) {
        const CellCoord offset = blocks.offsets[static_cast<std::size_t>(i)];
        const CellCoord cell{anchor.x + offset.x, anchor.y + offset.y};
        cellImgs[cell.x][cell.y]->color = woodyColor;
        hoveredCell[static_cast<std::size_t>(hoveredCellCount++)] = cell;
    }
}

void GameManager::Drop() {
    SceneObject& piece = *touchedPiece;
    piece.rect().scale = {1, 1};
    RestoreTintedCells();

    const int id = HeldPieceId();
    const CellCoord anchor = HeldPieceAnchor();
    bool fits = game.CanPlacePieceInCoord(id, anchor.x, anchor.y);
    if (fits && game.isOnTutorial) {
        // The tutorial names the cell its piece's first block must land on.
        const CellCoord first = ShapeBlocks(BoardGame::Shape(id)).offsets[0];
        fits = TutorialAcceptsMove({anchor.x + first.x, anchor.y + first.y}, checkBoxTouch);
    }

    if (fits) LayPiece(anchor);
    else ReturnPiece();
}

void GameManager::LayPiece(CellCoord anchor) {
    SceneObject& piece = *touchedPiece;
    sound->PlaySound("destroy", 0.8f);
    const LayOutcome lay = game.Lay(checkBoxTouch, anchor, StoredBests());

    ShowPointsAdded(lay.placement);
    // The container holds the blocks in reverse reading order: its last child is the first block.
    liftedBlocks.clear();
    piece.CollectDescendants(liftedBlocks);
    for (int i = 0; i < lay.cellCount; ++i) {
        SceneObject& block = *liftedBlocks[liftedBlocks.size() - 1 - static_cast<std::size_t>(i)];
        const CellCoord c = lay.cells[static_cast<std::size_t>(i)];
        block.SetParent(board, true);
        PlaceBlockInCoordinate(block, c.x, c.y);
        gridRect[c.x][c.y] = block.ref();
    }
    SortBlocksOrder();
    Destroy(piece);
    touchedPiece.reset();

    ShowLineClear(lay.clear);
    ShowPointsAdded(lay.lines);
    if (!incrementingScore) StartSequence(IncrementScore());
    if (game.isOnTutorial) {
        // The tutorial sets up its own next position: no new hand, no lose test, no autosave.
        NextTutorialPhase();
        return;
    }
    if (lay.handEmptied) StartSequence(GenerateHand());
    if (lay.lost) {
        Lose();
    } else if (tAutoSave > 60) {
        tAutoSave = 0;
        StoredData::AutosaveGame(game.SavedGameText());
    }
}

void GameManager::ReturnPiece() {
    SceneObject& piece = *touchedPiece;
    piece.SetParent(boxes[static_cast<std::size_t>(checkBoxTouch)], false);
    piece.rect().scale = {ratioBlock, ratioBlock};
    piece.rect().anchoredPosition = {0, 0};
    touchedPiece.reset();
}

void GameManager::SendHeldPieceHome() {
    RestoreTintedCells();
    ReturnPiece();
}
