// The end of a game: the score is recorded, the saved game goes, the lose screen slides in, and a
// tap opens the final-score screen with the restart button.

#include <string>
#include <utility>
#include <vector>

#include "FinishedGame.h"
#include "GameManager.h"
#include "GameSession.h"
#include "LanguageManager.h"
#include "OrvoManager.h"
#include "SoundManager.h"
#include "StoredData.h"
#include "Time.h"

namespace {
void SetY(SceneObject& rect, float y) { rect.rect().anchoredPosition = {0, y}; }
}  // namespace

void GameManager::Lose() {
    if (gameEnded) return;
    // The lost game goes before the bests are written and flushed: the file on disk never holds
    // the new bests beside a game that could be restored and played on.
    StoredData::DeleteSavedGame();
    RecordFinishedGame(Session().scores, game.currentScore);
    // The best is stored now: the header names it the best again, not a best that was passed.
    bestScoreTitle->SetText(bestTitle);
    DisplayBestScore();
    CenterScoreText();
    gameEnded = true;
    StartSequence(ShowLoseContainer());
}

Sequence GameManager::ShowLoseContainer() {
    // A star burst from the losing move plays out first; the panel follows in the next frame.
    if (isPraising) {
        while (isPraising) co_await NextFrame();
    } else {
        co_await Wait(0.5f);
    }

    lostContainer->SetActive(true);
    noMoreMovesText->SetActive(true);
    scoreContainer->SetActive(false);
    restartBtn->SetActive(false);
    tapToContinue->SetActive(false);
    Image& panel = lostContainer->AddImage();
    const Color c = panel.color;
    float t = 0;
    sound->PlaySound("hint", 0.6f);
    StartSequence(WaveScale(noMoreMovesText->ref()));
    while (t < 1) {
        SetY(*noMoreMovesText, poofCurve.Evaluate(t) * 655 - 600);
        lostScreenInnerShadow->color = c.withAlpha(t);
        panel.color = c.withAlpha(t * 0.5f);
        t += 2 * Time::deltaTime();
        co_await NextFrame();
    }

    SetY(*noMoreMovesText, 55);
    t = 0;
    tapToContinue->SetActive(true);
    while (t < 1) {
        SetY(*tapToContinue, 490 * t - 490);
        t += 2 * Time::deltaTime();
        co_await NextFrame();
    }
    SetY(*tapToContinue, 0);
    co_await Wait(1);
    canShowFinalScore = true;
}

Sequence GameManager::WaveScale(Ref<SceneObject> rect) {
    float t = 0;
    while (SceneObject* object = rect.get()) {
        const float s = 0.9f + 0.1f * waveCurve.Evaluate(t);
        object->rect().scale = {s, s};
        t += Time::deltaTime() / 4;
        if (t > 1) t = 0;
        co_await NextFrame();
    }
}

void GameManager::ShowFinalScore() {
    if (!canShowFinalScore) return;
    canShowFinalScore = false;
    OrvoManager::ShowInterstitial();
    StartSequence(ShowingFinalScore());
}

Sequence GameManager::ShowingFinalScore() {
    finalScoreText->SetText(std::to_string(game.currentScore));
    const ScoreManager& book = Session().scores;
    if (book.isBestAlltimeScore || book.isBestMonthlyScore || book.isBestWeeklyScore || book.isBestDailyScore) {
        SendConfettis(false);
        sound->PlaySound("gong", 0.5f);
    }
    // The longest period beaten names the line; with none beaten it shows the standing best.
    const std::pair<bool, const std::string*> beaten[] = {
        {book.isBestAlltimeScore, &language->newbestscoreeverDot},
        {book.isBestMonthlyScore, &language->newmonthlybestDot},
        {book.isBestWeeklyScore, &language->newweeklybestDot},
        {book.isBestDailyScore, &language->newdailybestDot},
    };
    std::string line = language->currentbestDot + ": " + std::to_string(book.bestAllTimeScore);
    for (const auto& [isBest, caption] : beaten)
        if (isBest) {
            line = *caption + ": " + std::to_string(game.currentScore);
            break;
        }
    finalBestScoreText->SetText(line);

    float t = 0;
    scoreContainer->SetActive(true);
    restartBtn->SetActive(true);
    std::vector<FadeGroup*> fades;
    for (SceneObject* object : toHideAtFinalScreen) fades.push_back(&object->AddFade());
    while (t < 1) {
        const float p = poofCurve.Evaluate(t);
        SetY(*noMoreMovesText, p * 600 + 55);
        SetY(*scoreContainer, p * 790 - 600);
        SetY(*restartBtn, p * 380 - 600);
        for (FadeGroup* fade : fades) fade->alpha = 1 - t;
        t += 2 * Time::deltaTime();
        co_await NextFrame();
    }
    for (FadeGroup* fade : fades) fade->alpha = 0;
    SetY(*scoreContainer, 190);
    SetY(*restartBtn, -220);
    noMoreMovesText->SetActive(false);
}
