// The first-time player's tutorial: five scripted moves on prepared boards. Each accepted move
// (the drag code only accepts the scripted one) moves on to the next step; after the fifth the
// tutorial is marked done and the title scene loads.

#include "GameManager.h"
#include "PrefsStore.h"
#include "Scene.h"
#include "SoundManager.h"
#include "StaticData.h"
#include "Time.h"

namespace {
struct TutorialPosition {
    BoardGrid grid{};
    std::array<int, 3> box{};
};

struct TutorialTarget {
    CellCoord anchor;
    int slot;  // -1: any slot
};

// Where each step accepts the piece's first block, and from which slot.
constexpr TutorialTarget kTutorialTargets[] = {
    {{3, 4}, -1}, {{4, 6}, -1}, {{7, 0}, 0}, {{5, 0}, 1}, {{5, 3}, 2},
};

void FillRow(BoardGrid& grid, int y, const std::array<int, kBoardSize>& row) {
    for (int x = 0; x < kBoardSize; ++x) grid[x][y] = row[static_cast<std::size_t>(x)];
}

// Steps 4 and 5 play on from the board that step 3 leaves, so only three positions exist.
TutorialPosition PositionOfStep(int step) {
    TutorialPosition p;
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
}  // namespace

void GameManager::WriteTutorialPosition(int step) {
    const TutorialPosition position = PositionOfStep(step);
    PrefsStore::SetString("currentGame", SavedGameText(0, position.grid, position.box));
}

bool GameManager::TutorialAcceptsMove(CellCoord anchor, int slot) const {
    if (tutorialStep < 1 || tutorialStep > 5) return true;
    const TutorialTarget& target = kTutorialTargets[tutorialStep - 1];
    return anchor == target.anchor && (target.slot == -1 || target.slot == slot);
}

void GameManager::StartTutorial() {
    isOnTutorial = true;
    tutorialStep = 1;
    tutorialContainer->SetActive(true);
    // The tutorial counts as the first game of the process: no advertisement at the next one.
    StaticData::gameHasStarted = true;
    GenerateGrid();
    WriteTutorialPosition(1);
    LoadGame();
    gamePaused = true;
    StartSequence(UnlockGamePaused());
    StartSequence(ShowFingerAnim());
}

Sequence GameManager::UnlockGamePaused() {
    co_await Wait(0.3f);
    gamePaused = false;
}

void GameManager::NextTutorialPhase() {
    gamePaused = true;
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

Sequence GameManager::LoadingNextStepTutorial() {
    co_await Wait(0.8f);
    StartSequence(StarsAnimation(1));
    co_await Wait(0.1f);
    sound->PlaySound("match", 0.8f);
    StartSequence(HideShowBoard(false));
    co_await Wait(1.1f);
    WriteTutorialPosition(tutorialStep == 3 ? 3 : 2);
    LoadGame();
    StartSequence(ShowFingerAnim());
    StartSequence(HideShowBoard(true));
    co_await Wait(0.3f);
    gamePaused = false;
}

void GameManager::EndTutorial() {
    PrefsStore::DeleteKey("currentGame");
    PrefsStore::SetInt("tutorial", 1);
    // Killed right after its end, the next launch must not play the tutorial again.
    PrefsStore::Flush();
    StartSequence(EndingTutorial());
}

Sequence GameManager::EndingTutorial() {
    co_await Wait(0.8f);
    StartSequence(StarsAnimation(1));
    co_await Wait(0.1f);
    sound->PlaySound("match", 0.8f);
    StartSequence(HideShowBoard(false));
    co_await Wait(1.1f);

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

// The hand that shows the move and the blinking target cells are not drawn yet.
Sequence GameManager::ShowFingerAnim() { co_return; }

Sequence GameManager::HighlightPlacement() {
    showingHighlight = true;
    co_return;
}
