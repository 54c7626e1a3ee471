// The score header and the praise banner a new period best brings. The shown score counts up to
// the real one 3 points every 0.1 s; the banner opens, holds for 2 s and closes.

#include <algorithm>
#include <charconv>
#include <string_view>

#include "GameManager.h"
#include "GameSession.h"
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

struct Across {
    float left;
    float right;
};

// Where an object's rectangle lies across the root surface.
Across AcrossScreen(const SceneObject& object) {
    const float left = -object.rect().pivot.x * object.size().x;
    return {object.LocalToScreen({left, 0}).x, object.LocalToScreen({left + object.size().x, 0}).x};
}

// Puts an object of fixed size (both anchors at one point) with its left edge at `left` on the
// root surface; the header itself is not scaled, so its units are the root surface's.
void PlaceAcross(SceneObject& object, float left) {
    SceneObject& parent = *object.parent();
    RectTransform& rect = object.rect();
    const float pivot = left + rect.pivot.x * object.size().x * rect.scale.x;
    const float anchor = (rect.anchorMin.x - parent.rect().pivot.x) * parent.size().x;
    rect.anchoredPosition = {parent.ScreenToLocal({pivot, object.ScreenPosition().y}).x - anchor, 0};
}

// On a screen too narrow for the row at full size, title and number are drawn smaller alike.
void LayOutHeaderRow(SceneObject& title, SceneObject& number, float gap, Across room) {
    title.rect().sizeDelta.x = title.text()->preferredWidth();
    const float titleWidth = title.size().x;
    const float numberWidth = number.size().x;
    const float scale = std::clamp((room.right - room.left - gap) / (titleWidth + numberWidth), 0.0f, 1.0f);
    const float left = (room.left + room.right - (titleWidth + numberWidth) * scale - gap) / 2;
    title.rect().scale = {scale, scale};
    number.rect().scale = {scale, scale};
    PlaceAcross(title, left);
    PlaceAcross(number, left + titleWidth * scale + gap);
}

// The banner's height at t of its opening or closing; 0 to 1 on the curve is nothing to 150 units.
float PraiseBannerHeight(const Curve& poofCurve, float t) { return 250 * poofCurve.Evaluate(t) - 100; }
}  // namespace

Sequence GameManager::IncrementScore() {
    incrementingScore = true;
    int shown = ShownScoreNumber(*currentScoreText);
    // The score is read afresh every step, so points added meanwhile are counted by this counter.
    while (shown < game.currentScore) {
        shown += 3;
        SetScoreNumber(*currentScoreText, shown);
        co_await Wait(0.1f);
    }
    incrementingScore = false;
    DisplayScore();
}

void GameManager::DisplayScore() {
    DisplayBestScore();
    SetScoreNumber(*currentScoreText, game.currentScore);
}

void GameManager::DisplayBestScore() { SetScoreNumber(*bestScoreText, Session().scores.bestAllTimeScore); }

// Each header row is its title and its number side by side, centred between the pause and the
// statistics button. The number keeps the width its label is given, room for the longest score,
// so the row stays put while the score counts up; the title is as wide as its language's text.
void GameManager::CenterScoreText() {
    const Across room{AcrossScreen(*pauseBtn).right, AcrossScreen(*statBtn).left};
    LayOutHeaderRow(*bestScoreTitleRect, *bestScoreTextRect, 10, room);
    LayOutHeaderRow(*currentScoreTitleRect, *currentScoreTextRect, 20, room);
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
