// Drag and drop, the whole of play: a piece is lifted from its hand slot, follows the finger
// (held kLiftAboveFinger above it) with a preview of where it would land, and on release is laid
// or sent back.

#include "GameManager.h"
#include "Input.h"
#include "PrefsStore.h"
#include "SoundManager.h"
#include "Time.h"

namespace {
}  // namespace

void GameManager::OnUpdate() {
    if (gamePaused || gameEnded) return;
    if (!applicationPaused) tAutoSave += Time::deltaTime();
    fingerUp = false;
    TrackTouchPhase();

    if (fingerIsDown) {
        touchPos = pixelToUIVector2(Input::GetTouch().position);
        if (fingerDown) {
            PickUp();
        } else if (touchedPiece) {
            FollowFinger();
            PreviewPlacement();
        }
        return;
    }
    // The release frame's own position is not read: the drop uses the last target held.
    if (fingerUp && touchedPiece) Drop();
}

void GameManager::TrackTouchPhase() {
    const bool touching = Input::touchCount() > 0;
    const TouchPhase phase = touching ? Input::GetTouch().phase : TouchPhase::Ended;
    fingerDown = touching && phase == TouchPhase::Began;
    if (fingerDown) fingerIsDown = true;
    // A cancelled touch is not a release; the first frame without any touch is.
    if ((touching && phase == TouchPhase::Ended) || (fingerIsDown && !touching)) {
        fingerIsDown = false;
        fingerUp = true;
    }
}

Vec2 GameManager::LiftedBoardPosition(const SceneObject& block) const {
    return block.rect().anchoredPosition + targetPos + boardPadding;
}

void GameManager::PickUp() {
    // A piece whose release was never seen (a new touch began right away) goes home first, so it
    // cannot be stranded over the board.
    if (touchedPiece) SendHeldPieceHome();
    touchedPiece.reset();
    checkBoxTouch = hasTouchBox(touchPos);
    if (checkBoxTouch == -1 || !boxHasPiece[static_cast<std::size_t>(checkBoxTouch)]) return;
    SceneObject& box = *boxes[static_cast<std::size_t>(checkBoxTouch)];
    if (box.childCount() == 0) return;

    tHold = 0;
    targetPos = touchPos + kLiftAboveFinger;
    SceneObject& piece = box.child(box.childCount() - 1);
    touchedPiece = piece.ref();
    piece.SetParent(mainCanvas, true);
    liftedBlocks.clear();
    piece.CollectDescendants(liftedBlocks);
    liftedBlockCount = static_cast<int>(liftedBlocks.size());
    hoveredCell.assign(liftedBlocks.size(), CellCoord{});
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

void GameManager::PreviewPlacement() {
    canLayHere = true;
    if (liftedBlockCount < 2) return;
    for (int i = 1; i < liftedBlockCount; ++i) {
        const CellCoord tinted = hoveredCell[static_cast<std::size_t>(i)];
        SetColorOfCell(tinted.x, tinted.y);
        if (canLayHere && !isAboveBlankCell(LiftedBoardPosition(*liftedBlocks[static_cast<std::size_t>(i)])))
            canLayHere = false;
    }
    if (!canLayHere) return;
    for (int i = 1; i < liftedBlockCount; ++i) {
        liftedBlockCoord = posToCoordinate(LiftedBoardPosition(*liftedBlocks[static_cast<std::size_t>(i)]));
        cellImgs[liftedBlockCoord.x][liftedBlockCoord.y]->color = woodyColor;
        hoveredCell[static_cast<std::size_t>(i)] = liftedBlockCoord;
    }
}

void GameManager::Drop() {
    SceneObject& piece = *touchedPiece;
    liftedBlocks.clear();
    piece.CollectDescendants(liftedBlocks);
    const int n = static_cast<int>(liftedBlocks.size());
    piece.rect().scale = {1, 1};

    bool fits = true;
    for (int i = 1; i < n; ++i) {
        if (static_cast<std::size_t>(i) < hoveredCell.size()) {
            const CellCoord tinted = hoveredCell[static_cast<std::size_t>(i)];
            SetColorOfCell(tinted.x, tinted.y);
        }
        if (fits) fits = isAboveBlankCell(LiftedBoardPosition(*liftedBlocks[static_cast<std::size_t>(i)]));
    }

    if (isOnTutorial && n >= 2) {
        const CellCoord anchor = posToCoordinate(LiftedBoardPosition(*liftedBlocks[static_cast<std::size_t>(n - 1)]));
        if (!TutorialAcceptsMove(anchor, checkBoxTouch)) fits = false;
    }

    if (fits) LayPiece(n);
    else ReturnPiece();
}

void GameManager::LayPiece(int blockCount) {
    SceneObject& piece = *touchedPiece;
    const std::size_t slot = static_cast<std::size_t>(checkBoxTouch);
    sound->PlaySound("destroy", 0.8f);
    AddPointsToScore(blockCount);

    const int colorIndex = boxPieceId[slot] % 6 + 1;
    for (int i = 1; i < blockCount; ++i) {
        SceneObject& block = *liftedBlocks[static_cast<std::size_t>(i)];
        const CellCoord c = posToCoordinate(LiftedBoardPosition(block));
        grid[c.x][c.y] = colorIndex;
        block.SetParent(board, true);
        PlaceBlockInCoordinate(block, c.x, c.y);
        gridRect[c.x][c.y] = block.ref();
    }
    SortBlocksOrder();
    boxHasPiece[slot] = false;
    Destroy(piece);
    touchedPiece.reset();

    ClearLines();
    if (!incrementingScore) StartSequence(IncrementScore());
    if (isOnTutorial) {
        // The tutorial sets up its own next position: no new hand, no lose test, no autosave.
        NextTutorialPhase();
        return;
    }
    if (!boxHasPiece[0] && !boxHasPiece[1] && !boxHasPiece[2]) StartSequence(GenerateHand());
    if (!HasPossibleMove()) {
        Lose();
    } else if (tAutoSave > 60) {
        tAutoSave = 0;
        SaveGame();
        PrefsStore::Flush();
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
    for (std::size_t i = 1; i < hoveredCell.size(); ++i) SetColorOfCell(hoveredCell[i].x, hoveredCell[i].y);
    ReturnPiece();
}
