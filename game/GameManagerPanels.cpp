// The panels that open over the board (the pause menu and the statistics panel) with their shared
// slide, and the board's fade out and in between tutorial boards.

#include "GameManager.h"
#include "Scene.h"
#include "SoundManager.h"
#include "Time.h"

namespace {
// A panel's body comes in from this far to the right and leaves this far to the left.
constexpr float kPanelSlide = 600;
// A panel opens or closes in a third of a second.
constexpr float kPanelRate = 3;
}  // namespace

void GameManager::FindPanelReferences() {
    const Scene& scene = *gameObject().scene();
    pauseBody = &Need("pauseBody");
    soundIcon = &NeedImage("soundIcon");
    musicIcon = &NeedImage("musicIcon");
    soundPicture = scene.picture("soundPicture");
    noSoundPicture = scene.picture("noSoundPicture");
    musicPicture = scene.picture("musicPicture");
    noMusicPicture = scene.picture("noMusicPicture");
    statContainer = &Need("statContainer");
    statBody = &Need("statBody");
    statDailyScoreText = &NeedLabel("statDailyScoreText");
    statWeeklyScoreText = &NeedLabel("statWeeklyScoreText");
    statMonthlyScoreText = &NeedLabel("statMonthlyScoreText");
    statAllTimeScoreText = &NeedLabel("statAllTimeScoreText");
    statRankingContainer = &Need("statRankingContainer");
    statFriendsContainer = &Need("statFriendsContainer");
    statRankingBtn = &Need("statRankingBtn");
    statFriendsBtn = &Need("statFriendsBtn");
    statBestScoreBtn = &Need("statBestScoreBtn");
    monthlyRankText = &NeedLabel("monthlyRankText");
    monthlyTopText = &NeedLabel("monthlyTopText");
    allTimeRankText = &NeedLabel("allTimeRankText");
    allTimeTopText = &NeedLabel("allTimeTopText");
    loadingFBFriends = &Need("loadingFBFriends");
    FBloginBtn = &Need("FBloginBtn");
}

void GameManager::TogglePauseMenu() {
    if (containerAnimation) return;
    containerAnimation = true;
    if (pauseContainer->activeSelf()) {
        StartSequence(HideContainer(pauseContainer, pauseBody));
    } else {
        SetSettingsIcon();
        StartSequence(ShowContainer(pauseContainer, pauseBody));
    }
    sound->PlaySound("woosh", 0.4f);
}

// The game takes no touches from the first frame of the opening on.
Sequence GameManager::ShowContainer(SceneObject* container, SceneObject* body) {
    gamePaused.Hold(PauseReason::Panel);
    container->SetActive(true);
    FadeGroup& fade = container->AddFade();
    float t = 0;
    while (t < 1) {
        body->rect().anchoredPosition = {kPanelSlide - kPanelSlide * bounceCurve.Evaluate(t), 0};
        fade.alpha = t;
        t += kPanelRate * Time::deltaTime();
        co_await NextFrame();
    }
    body->rect().anchoredPosition = {0, 0};
    fade.alpha = 1;
    containerAnimation = false;
}

// The body stays where the last frame put it; the next opening places it again.
Sequence GameManager::HideContainer(SceneObject* container, SceneObject* body) {
    FadeGroup& fade = container->AddFade();
    float t = 1;
    while (t > 0) {
        body->rect().anchoredPosition = {-kPanelSlide * bounceCurve.Evaluate(1 - t), 0};
        fade.alpha = t;
        t -= kPanelRate * Time::deltaTime();
        co_await NextFrame();
    }
    container->SetActive(false);
    containerAnimation = false;
    gamePaused.Release(PauseReason::Panel);
}

Sequence GameManager::HideShowBoard(bool show) {
    FadeGroup& fade = board->AddFade();
    float t = 0;
    while (t < 1) {
        fade.alpha = show ? t : 1 - t;
        t += kPanelRate * Time::deltaTime();
        co_await NextFrame();
    }
    fade.alpha = show ? 1.0f : 0.0f;
}
