// The pause panel and the board's fade out and in between tutorial boards. The panel opens and
// closes at once; it does not slide yet.

#include "GameManager.h"
#include "SoundManager.h"
#include "Time.h"

void GameManager::TogglePauseMenu() {
    if (containerAnimation) return;
    // The game takes no touches while the panel is up.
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
