// The first-time player's tutorial: five scripted moves on prepared boards. Each accepted move
// (the drag code only accepts the scripted one) moves on to the next step; after the fifth the
// tutorial is marked done and the title scene loads.

#include <algorithm>

#include "GameManager.h"
#include "StoredData.h"
#include "Scene.h"
#include "SoundManager.h"
#include "GameSession.h"
#include "Time.h"

// Named, not anonymous: the highlight's sequence keeps a step's move in its frame.
namespace tutorial_script {
// One scripted move: where the piece's first block must land, the slot it comes from (steps 1
// and 2 hold only the middle piece), and the cells it covers, in the order they light up.
struct TutorialMove {
    CellCoord anchor;
    int slot;
    std::array<CellCoord, 9> cells;
    std::size_t cellCount;
};

constexpr TutorialMove kTutorialMoves[] = {
    {{3, 4}, 1, {{{3, 4}, {4, 4}}}, 2},
    {{4, 6}, 1, {{{4, 6}, {4, 7}, {5, 7}}}, 3},
    {{7, 0}, 0, {{{5, 2}, {6, 2}, {7, 0}, {7, 1}, {7, 2}}}, 5},
    {{5, 0}, 1, {{{5, 0}, {6, 0}, {5, 1}, {6, 1}}}, 4},
    {{5, 3}, 2, {{{5, 3}, {6, 3}, {7, 3}, {5, 4}, {6, 4}, {7, 4}, {5, 5}, {6, 5}, {7, 5}}}, 9},
};

// Before the first step and after the last, the hand guide shows the first step's move.
const TutorialMove& MoveOfStep(int step) {
    return kTutorialMoves[step >= 1 && step <= 5 ? step - 1 : 0];
}

void FillRow(BoardGrid& grid, int y, const std::array<int, kBoardSize>& row) {
    for (int x = 0; x < kBoardSize; ++x) grid[x][y] = row[static_cast<std::size_t>(x)];
}

// Steps 4 and 5 play on from the board that step 3 leaves, so only three positions exist.
SavedGame PositionOfStep(int step) {
    SavedGame p;
    if (step == 1) {
        FillRow(p.grid, 4, {3, 3, 3, 0, 0, 3, 3, 3, 3, 3});
        p.box = {-1, 5, -1};
    } else if (step == 2) {
        for (int y : {0, 1, 2, 3, 4, 5, 8, 9}) p.grid[4][y] = 2;
        FillRow(p.grid, 7, {1, 1, 1, 1, 0, 0, 1, 1, 1, 1});
        p.box = {-1, 9, -1};
    } else {
        for (int y = 3; y <= 5; ++y) FillRow(p.grid, y, {5, 5, 5, 5, 5, 0, 0, 0, 5, 5});
        for (int y = 6; y <= 9; ++y) FillRow(p.grid, y, {0, 0, 0, 0, 0, 3, 3, 3, 0, 0});
        p.box = {15, 18, 17};
    }
    return p;
}
}  // namespace tutorial_script

void GameManager::WriteTutorialPosition(int step) {
    StoredData::KeepSavedGame(SavedGameText(tutorial_script::PositionOfStep(step)));
}

bool GameManager::TutorialAcceptsMove(CellCoord anchor, int slot) const {
    if (tutorialStep < 1 || tutorialStep > 5) return true;
    const tutorial_script::TutorialMove& move = tutorial_script::MoveOfStep(tutorialStep);
    return anchor == move.anchor && slot == move.slot;
}

void GameManager::StartTutorial() {
    game.isOnTutorial = true;
    tutorialStep = 1;
    tutorialContainer->SetActive(true);
    // The tutorial counts as the first game of the process: no advertisement at the next one.
    Session().gameHasStarted = true;
    GenerateGrid();
    WriteTutorialPosition(1);
    LoadGame();
    // The header's numbers stand beside their titles, as in play.
    DisplayScore();
    CenterScoreText();
    gamePaused.Hold(PauseReason::TutorialStep);
    StartSequence(UnlockGamePaused());
    StartSequence(ShowFingerAnim());
}

Sequence GameManager::UnlockGamePaused() {
    co_await Wait(0.3f);
    gamePaused.Release(PauseReason::TutorialStep);
}

void GameManager::NextTutorialPhase() {
    gamePaused.Hold(PauseReason::TutorialStep);
    const int step = tutorialStep;
    tutorialStep = step + 1;
    if (step == 3 || step == 4) {
        StartSequence(UnlockGamePaused());
        StartSequence(ShowFingerAnim());
    } else if (step == 5) {
        EndTutorial();
    } else {
        StartSequence(LoadingNextStepTutorial());
    }
    showingHighlight = false;
    if (tutorialStep >= 3 && tutorialStep <= 5) StartSequence(HighlightPlacement());
}

void GameManager::EndTutorial() {
    StoredData::MarkTutorialDone();
    StartSequence(EndingTutorial());
}

Sequence GameManager::LoadingNextStepTutorial() { return AfterTutorialMove(false); }

Sequence GameManager::EndingTutorial() { return AfterTutorialMove(true); }

// A guided move is cheered (stars, a chime) and its board fades out; then the next board fades
// in, or after the last move the title scene is loaded.
Sequence GameManager::AfterTutorialMove(bool last) {
    co_await Wait(0.8f);
    StartSequence(StarsAnimation(1));
    co_await Wait(0.1f);
    sound->PlaySound("match", 0.8f);
    StartSequence(HideShowBoard(false));
    co_await Wait(1.1f);
    if (!last) {
        WriteTutorialPosition(tutorialStep == 3 ? 3 : 2);
        LoadGame();
        StartSequence(ShowFingerAnim());
        StartSequence(HideShowBoard(true));
        co_await Wait(0.3f);
        gamePaused.Release(PauseReason::TutorialStep);
        co_return;
    }
    currentScoreText->SetText("0");
    loadingContainer->SetActive(true);
    FadeGroup& tutorialFade = tutorialContainer->AddFade();
    FadeGroup& loadingFade = loadingContainer->AddFade();
    float t = 0;
    while (t < 1) {
        tutorialFade.alpha = 1 - t;
        loadingFade.alpha = t;
        t += Time::deltaTime();
        co_await NextFrame();
    }
    tutorialContainer->SetActive(false);
    loadingFade.alpha = 1;
    co_await Wait(0.2f);
    SceneManager::LoadSceneAsync(1);
}

void GameManager::TutorialGuidePoints(Vec2& from, Vec2& to) const {
    const tutorial_script::TutorialMove& move = tutorial_script::MoveOfStep(tutorialStep);
    Vec2 cellsCentre;
    for (std::size_t i = 0; i < move.cellCount; ++i) cellsCentre += CellCentre(move.cells[i].x, move.cells[i].y);
    cellsCentre = cellsCentre / static_cast<float>(move.cellCount);
    // The middle of a corner piece lies outside it: the finger goes to the nearest of its cells.
    const CellCoord middle = posToCoordinate(cellsCentre);
    const auto first = move.cells.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(move.cellCount);
    if (std::find(first, last, middle) == last) {
        const auto distance = [&](CellCoord c) {
            const Vec2 d = CellCentre(c.x, c.y) - cellsCentre;
            return d.x * d.x + d.y * d.y;
        };
        const CellCoord nearest = *std::min_element(first, last, [&](CellCoord a, CellCoord b) { return distance(a) < distance(b); });
        cellsCentre = CellCentre(nearest.x, nearest.y);
    }
    const SceneObject& handParent = *handTuto->parent();
    from = handParent.ScreenToLocal(boxes[static_cast<std::size_t>(move.slot)]->ScreenPosition());
    to = handParent.ScreenToLocal(board->LocalToScreen(cellsCentre));
}

Sequence GameManager::ShowFingerAnim() {
    Vec2 from, to;
    TutorialGuidePoints(from, to);
    handTuto->SetActive(true);
    handTuto->rect().anchoredPosition = from;
    float t = 0;
    co_await Wait(0.3f);
    for (;;) {
        // Once the player has lifted a piece the guide has done its job for this step.
        if (touchedPiece) {
            handTuto->SetActive(false);
            co_return;
        }
        if (t < 1) {
            // Read again every frame, so that the hand follows the board through a resize.
            TutorialGuidePoints(from, to);
            handTuto->rect().anchoredPosition = from + (to - from) * t;
        } else if (t > 1.6f) {
            t = 0;
        }
        t += Time::deltaTime();
        co_await NextFrame();
    }
}

Sequence GameManager::HighlightPlacement() {
    showingHighlight = true;
    // A move clears the flag and the next step's highlight sets it again in the same frame: the
    // number tells this highlight that it is no longer the current one.
    const int highlight = ++highlightsStarted;
    const tutorial_script::TutorialMove& move = tutorial_script::MoveOfStep(tutorialStep);
    co_await Wait(tutorialStep == 3 ? 3.0f : 0.3f);
    if (!showingHighlight || highlightsStarted != highlight) co_return;

    std::vector<Ref<SceneObject>> lit;
    for (std::size_t i = 0; i < move.cellCount; ++i) {
        const CellCoord c = move.cells[i];
        if (SceneObject* own = cellRects[c.x][c.y]) own->SetActive(false);
        SceneObject& cell = Instantiate(*cellTemplate, *board);
        PlaceBlockInCoordinate(cell, c.x, c.y);
        cell.rect().sizeDelta = {cellWidth, cellWidth};
        lit.push_back(cell.ref());
    }
    const Color c = lit.front()->AddImage().color;
    float a = 0;
    float t = 0;
    while (showingHighlight && highlightsStarted == highlight) {
        for (std::size_t i = 0; i < lit.size(); ++i) {
            SceneObject* cell = lit[i].get();
            if (!cell) continue;
            cell->AddImage().color = c.withAlpha(a);
            // Placed at every frame, so that a resize meanwhile moves the lit cells with the board.
            PlaceBlockInCoordinate(*cell, move.cells[i].x, move.cells[i].y);
            cell->rect().sizeDelta = {cellWidth, cellWidth};
        }
        if (t < 1) a = t;
        else if (t < 2) a = 2 - t;
        else t = 0;
        t += 2 * Time::deltaTime();
        co_await NextFrame();
    }
    for (const Ref<SceneObject>& cell : lit)
        if (cell) Destroy(*cell);
    for (std::size_t i = 0; i < move.cellCount; ++i)
        if (SceneObject* own = cellRects[move.cells[i].x][move.cells[i].y]) own->SetActive(true);
}
