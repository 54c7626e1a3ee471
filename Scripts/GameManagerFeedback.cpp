// What the board shows and plays around the rules: cleared blocks leaving, the score display, the
// praise banner, confetti, the pause panel, the sound switches, the statistics texts and the theme.
// Several of these are still at their plainest: they keep the game correct and leave the look to
// come (no block flights, no counting score, no confetti, no panel slides, no switch icons).

#include <string>

#include "GameManager.h"
#include "PrefsStore.h"
#include "ScoreManager.h"
#include "SoundManager.h"
#include "StaticData.h"
#include "Time.h"

namespace {
TextLabel* FirstLabel(SceneObject& object) {
    if (TextLabel* label = object.text()) return label;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (TextLabel* label = FirstLabel(object.child(i))) return label;
    return nullptr;
}
}  // namespace

Sequence GameManager::DestroyBlockOnBoard(Ref<SceneObject> rect, float /*delay*/, int /*colorIndex*/) {
    // For now a cleared block goes at once instead of flying off after its delay.
    if (SceneObject* block = rect.get()) Destroy(*block);
    co_return;
}

Sequence GameManager::PlaySoundWithDelay(float delay) {
    co_await Wait(delay);
    sound->PlaySound("destroy", 0.5f);
}

Sequence GameManager::IncrementScore() {
    // The shown score jumps to the real one; it does not count up yet.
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

void GameManager::InitiateConfettis() {}

void GameManager::SendConfettis(bool /*autodisappear*/) {}

void GameManager::TogglePauseMenu() {
    if (containerAnimation) return;
    // Opens and closes at once; the game takes no touches while the panel is up.
    if (pauseContainer->activeSelf()) {
        pauseContainer->SetActive(false);
        gamePaused = false;
    } else {
        SetSettingsIcon();
        pauseContainer->SetActive(true);
        gamePaused = true;
    }
    sound->PlaySound("woosh", 0.4f);
}

Sequence GameManager::HideShowBoard(bool show) {
    FadeGroup& fade = board->AddFade();
    float t = 0;
    while (t < 1) {
        fade.alpha = show ? t : 1 - t;
        t += 3 * Time::deltaTime();
        co_await NextFrame();
    }
    fade.alpha = show ? 1.0f : 0.0f;
}

void GameManager::ToggleSound() {
    StaticData::hasSound = !StaticData::hasSound;
    PrefsStore::SetInt("sound", StaticData::hasSound ? 1 : 0);
    SetSettingsIcon();
}

// There is no music player yet, so switching only flips and stores the switch.
void GameManager::ToggleMusic() {
    StaticData::hasMusic = !StaticData::hasMusic;
    PrefsStore::SetInt("music", StaticData::hasMusic ? 1 : 0);
    SetSettingsIcon();
}

// The switches have no on/off pictures yet.
void GameManager::SetSettingsIcon() {}

// There is no statistics panel yet.
void GameManager::SetStatText() {}

void GameManager::SetWoody() {
    // Empty cells of the first colour almost vanish over the wood board.
    baseColorCell[0].a = 0.08f;
}

Sequence GameManager::StarsAnimation(float /*scale*/) {
    // No star burst yet, so it never holds back the lose screen (isPraising stays false).
    co_return;
}
