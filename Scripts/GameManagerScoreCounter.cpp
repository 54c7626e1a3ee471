// The score header and the praise banner a new period best brings. The shown score jumps to the
// real one; it does not count up yet.

#include <string>

#include "GameManager.h"
#include "ScoreManager.h"
#include "SoundManager.h"

namespace {
TextLabel* FirstLabel(SceneObject& root) {
    TextLabel* found = nullptr;
    VisitTree(root, [&found](SceneObject& object) {
        found = object.text();
        return found ? TreeStep::Stop : TreeStep::Continue;
    });
    return found;
}
}  // namespace

Sequence GameManager::IncrementScore() {
    DisplayScore();
    co_return;
}

void GameManager::DisplayScore() {
    bestScoreText->SetText(std::to_string(ScoreManager::bestAllTimeScore));
    currentScoreText->SetText(std::to_string(currentScore));
}

// The score header stacks each title above its number, so nothing needs re-placing yet when a
// title's text changes.
void GameManager::CenterScoreText() {}

void GameManager::TextPraise(std::string str) {
    if (isTextPraising) return;
    isTextPraising = true;
    SendConfettis(true);
    sound->PlaySound("gong", 0.5f);
    if (TextLabel* label = FirstLabel(*textPraiseContainer)) label->SetText(str);
    StartSequence(ShowTextPraise());
}

Sequence GameManager::ShowTextPraise() {
    // Shown for as long as the opening, the hold and the closing of the banner take together.
    textPraiseContainer->SetActive(true);
    co_await Wait(3);
    textPraiseContainer->SetActive(false);
    isTextPraising = false;
}
