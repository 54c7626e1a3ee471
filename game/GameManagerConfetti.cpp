// The confetti shower that celebrates a new best: 40 paper pieces made once with the controller
// and reused by every shower. A shower after a praise clears itself after about 6 s; the one on
// the final score of a best game lasts until the scene ends.

#include <cmath>

#include "GameManager.h"
#include "Json.h"
#include "Random.h"
#include "Scene.h"
#include "Time.h"

namespace {
Color ConfettiColorFrom(const Json& rgba) {
    auto part = [&rgba](std::size_t i, float fallback) {
        return rgba.is_array() && i < rgba.size() && rgba[i].is_number() ? rgba[i].get<float>() : fallback;
    };
    return {part(0, 1), part(1, 1), part(2, 1), part(3, 1)};
}

// Later pieces sink, spin and flip faster: 0.60 for the first of 40 up to 1.38 for the last.
float ConfettiSpeed(int count, int i) { return 1 - static_cast<float>(count) / 100 + 0.02f * static_cast<float>(i); }
}  // namespace

void GameManager::InitiateConfettis() {
    Scene& scene = *gameObject().scene();
    confettisContainer = &Need("confettisContainer");
    confettiTemplate = &Need("confettiTemplate");
    confettisCurve = scene.curve("confettisCurve");
    confettiColors.clear();
    if (const Json& colors = scene.value("confettiColors"); colors.is_array())
        for (const Json& rgba : colors) confettiColors.push_back(ConfettiColorFrom(rgba));
    if (confettiColors.empty()) confettiColors.push_back(Color{1, 1, 1, 1});
    confettiColorCount = static_cast<int>(confettiColors.size());

    rectConfettis.assign(static_cast<std::size_t>(confettiCount), nullptr);
    confettiScaleDir.assign(static_cast<std::size_t>(confettiCount), -1);
    for (SceneObject*& piece : rectConfettis) {
        piece = &Instantiate(*confettiTemplate, *confettisContainer);
        piece->rect().anchoredPosition = {20, 0};
        piece->AddImage().color = confettiColors[static_cast<std::size_t>(Random::Range(0, confettiColorCount))];
        piece->SetActive(false);
    }
}

void GameManager::SendConfettis(bool autodisappear) {
    sendingConfettis = true;
    autodisappearConfetti = autodisappear;
    tConfetti = 0;
    for (SceneObject* piece : rectConfettis) {
        RectTransform& rect = piece->rect();
        rect.scale = {Random::Range(0.0f, 1.0f), 1};
        const float x = Random::Range(10.0f, screenSizeUI.x - 10);
        rect.anchoredPosition = {x, Random::Range(-100.0f, -10.0f)};
        rect.rotation = Random::Range(0.0f, 90.0f);
        piece->SetActive(true);
    }
    confettisContainer->SetActive(true);
    StartSequence(ShowConfettiContainer());
    // One fall at a time: a running one simply goes on with the pieces just redrawn.
    if (!confettiCo) confettiCo = StartSequence(ConfettisFall());
}

Sequence GameManager::ShowConfettiContainer() {
    for (float t = 0; t < 1; t += Time::deltaTime()) {
        confettisContainer->rect().anchoredPosition = {0, 40 + 80 * confettisCurve.Evaluate(t)};
        co_await NextFrame();
    }
}

Sequence GameManager::ConfettisFall() {
    for (std::size_t i = 0; i < confettiScaleDir.size(); ++i) confettiScaleDir[i] = i % 2 == 0 ? -1 : 1;
    for (;;) {
        if (!sendingConfettis) {
            // Ending clears confettiCo: its handle reads as not running from now on.
            for (SceneObject* piece : rectConfettis) piece->SetActive(false);
            co_return;
        }
        const float dt = Time::deltaTime();
        for (int i = 0; i < confettiCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            SceneObject& piece = *rectConfettis[index];
            RectTransform& rect = piece.rect();
            const float b = ConfettiSpeed(confettiCount, i);
            const float spin = i % 2 == 0 ? 1.0f : -1.0f;
            rect.anchoredPosition.y -= 40 * b * dt;
            rect.rotation -= 100 * b * spin * dt;
            const float s = rect.scale.x;
            const float next = s + b * static_cast<float>(confettiScaleDir[index]) * dt;
            // A piece of a clearing shower goes at its first edge-on moment after 2 s.
            if (autodisappearConfetti && std::abs(s) < 0.05f && tConfetti > 2)
                piece.SetActive(false);
            else if (next < -1)
                confettiScaleDir[index] = 1;
            else if (next > 1)
                confettiScaleDir[index] = -1;
            rect.scale = {next, 1};
        }
        if (autodisappearConfetti && tConfetti > 6) sendingConfettis = false;
        tConfetti += dt;
        co_await NextFrame();
    }
}
