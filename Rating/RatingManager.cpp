/*
 * Counts the calls to ShowRating in the stored data and, when the count reaches handCountShow,
 * activates the panel and starts its slide-in. Pressing a star only records the choice and redraws
 * the row, so it can be changed freely. ConfirmRating acts on the last choice: it hides the panel
 * first and calls onClosed last.
 */
#include "RatingManager.h"

#include "Device.h"
#include "Log.h"
#include "Scene.h"
#include "Settings.h"
#include "StoredData.h"
#include "Time.h"

namespace {
// The panel's body comes in from this far right of its rest place.
constexpr float kSlideFrom = 600;
constexpr float kBackdropAlpha = 0.5f;
}  // namespace

SceneObject& RatingManager::Part(const std::string& name) {
    if (SceneObject* found = gameObject().FindDescendant(name)) return *found;
    Log::Info("rating prompt: no \"" + name + "\" in its panel");
    SceneObject& standIn = gameObject().scene()->CreateObject(name, &gameObject());
    standIn.SetActive(false);
    return standIn;
}

void RatingManager::OnCreate() {
    const Scene& scene = *gameObject().scene();
    body = &Part("body");
    blackBG = &Part("blackBG").AddImage();
    rateBtn = &Part("rateBtn");
    for (int i = 0; i < 5; ++i) {
        // The same text names the star's object and its handler: i = 0 gives "ChoseStarRating(1)".
        const std::string call = "ChoseStarRating(" + std::to_string(i + 1) + ")";
        starImgs[static_cast<std::size_t>(i)] = &Part(call).AddImage();
        RegisterHandler(call, [this, i] { ChoseStarRating(i + 1); });
    }
    RegisterHandler("ConfirmRating", [this] { ConfirmRating(); });
    smoothEnd = scene.curve("smoothEnd");
    fullStar = scene.picture("fullStar");
    emptyStar = scene.picture("emptyStar");
}

bool RatingManager::ShowRating() {
    if (StoredData::HasRated()) return false;
    const int calls = StoredData::RateCalls() + 1;
    // With handCountShow at 10, a stored 8 becomes 9 and is saved, while a stored 9 makes 10,
    // resets the count and opens the prompt.
    if (calls < handCountShow) {
        StoredData::StoreRateCalls(calls);
        return false;
    }
    StoredData::StoreRateCalls(0);
    gameObject().SetActive(true);
    StartSequence(ShowingRating());
    return true;
}

Sequence RatingManager::ShowingRating() {
    float t = 0;
    while (t < 1) {
        blackBG->color = {0, 0, 0, kBackdropAlpha * t};
        body->rect().anchoredPosition = {kSlideFrom - kSlideFrom * smoothEnd.Evaluate(t), 0};
        // t grows by 2 a second, so the slide takes about half a second.
        t += 2 * Time::deltaTime();
        co_await NextFrame();
    }
    // The last pass draws a t below 1, so the end state is set exactly here.
    body->rect().anchoredPosition = {0, 0};
    blackBG->color = {0, 0, 0, kBackdropAlpha};
}

void RatingManager::ChoseStarRating(int starnumber) {
    rateBtn->SetActive(true);
    given_rating = starnumber;
    for (int i = 0; i < 5; ++i) starImgs[static_cast<std::size_t>(i)]->picture = i < starnumber ? fullStar : emptyStar;
}

void RatingManager::ConfirmRating() {
    gameObject().SetActive(false);
    if (given_rating == 5) {
        StoredData::MarkRated();
        Device::OpenURL(Settings::reviewPageUrl());
    }
    if (onClosed) onClosed();
}
