// The score header and the praise banner a new period best brings. The shown score counts up to
// the real one 3 points every 0.1 s; the banner opens, holds for 2 s and closes.

#include <charconv>
#include <string_view>

#include "GameManager.h"
#include "ScoreManager.h"
#include "SoundManager.h"
#include "Time.h"

namespace {
// Written without building a string: the counter writes a number every 0.1 s.
void SetScoreNumber(TextLabel& label, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    label.SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// What the counter last showed; the label only ever holds a decimal number, but anything else
// reads as 0 rather than stalling the counter.
int ShownScoreNumber(const TextLabel& label) {
    const std::string& text = label.text();
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The banner's height at t of its opening or closing; 0 to 1 on the curve is nothing to 150 units.
float PraiseBannerHeight(const Curve& poofCurve, float t) { return 250 * poofCurve.Evaluate(t) - 100; }
}  // namespace

Sequence GameManager::IncrementScore() {
    incrementingScore = true;
    int shown = ShownScoreNumber(*currentScoreText);
    // The score is read afresh every step, so points added meanwhile are counted by this counter.
    while (shown < currentScore) {
        shown += 3;
        SetScoreNumber(*currentScoreText, shown);
        co_await Wait(0.1f);
    }
    incrementingScore = false;
    DisplayScore();
}

void GameManager::DisplayScore() {
    SetScoreNumber(*bestScoreText, ScoreManager::bestAllTimeScore);
    SetScoreNumber(*currentScoreText, currentScore);
}

// Each number stands just right of its title, whose width depends on the language and on whether
// the best has been passed in this game.
void GameManager::CenterScoreText() {
    bestScoreTextRect->rect().anchoredPosition = {
        (bestScoreTopContainer->size().x - 20 - bestScoreTitle->preferredWidth()) * -0.5f, 0};
    currentScoreTextRect->rect().anchoredPosition = {(screenSizeUI.x - 40 - currentScoreTitle->preferredWidth()) * -0.5f,
                                                     0};
}

void GameManager::TextPraise(const std::string& str) {
    if (isTextPraising) return;
    isTextPraising = true;
    SendConfettis(true);
    sound->PlaySound("gong", 0.5f);
    if (TextLabel* label = FirstTextLabel(*textPraiseContainer)) label->SetText(str);
    StartSequence(ShowTextPraise());
}

Sequence GameManager::ShowTextPraise() {
    RectTransform& banner = textPraiseContainer->rect();
    textPraiseContainer->SetActive(true);
    float t = 0;
    while (t < 1) {
        banner.sizeDelta = {0, PraiseBannerHeight(poofCurve, t)};
        t += 2 * Time::deltaTime();
        co_await NextFrame();
    }
    banner.sizeDelta = {0, 150};
    co_await Wait(2);
    // Closes from where the opening stopped, which may be a little past 1.
    while (t > 0) {
        banner.sizeDelta = {0, PraiseBannerHeight(poofCurve, t)};
        t -= 2 * Time::deltaTime();
        co_await NextFrame();
    }
    textPraiseContainer->SetActive(false);
    isTextPraising = false;
}
