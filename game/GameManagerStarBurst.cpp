// The star burst: three stars pop up, the group rises a little and then shrinks away. The tutorial
// plays it between its boards, and play plays it at half size when one move scores 20 points or
// more; the lose screen waits while isPraising is set.
//
// The pops do not run as sequences of their own: starting a sequence allocates, and a burst must
// not allocate once it has started. The newest burst steps every pop under way, once per frame,
// so pops of an earlier burst still under way go on as before and none is stepped twice.

#include "GameManager.h"
#include "Time.h"

namespace {
// Frame times are sums of float durations: six frames of 1/60 s may fall just short of 0.1 s.
constexpr double kStarWaitSlack = 1e-6;

void AdvanceStarPop(GameManager::StarPop& pop, SceneObject& rect, const Curve& bounce) {
    const float s = bounce.Evaluate(pop.t) * pop.scale;
    rect.rect().scale = {s, s};
    pop.t += 2.5f * Time::deltaTime();
}
}  // namespace

void GameManager::ZoomInZoomOutStar(int star, float scale) {
    const auto i = static_cast<std::size_t>(star);
    starPops[i] = {scale, 0};
    // Like any sequence started now, a pop makes its first step in this frame.
    AdvanceStarPop(starPops[i], *starRects[i], bounceCurve);
}

void GameManager::StepStarPops(int burst) {
    if (burst != starBurstsStarted) return;
    for (std::size_t i = 0; i < starPops.size(); ++i)
        if (starPops[i].t < 1) AdvanceStarPop(starPops[i], *starRects[i], bounceCurve);
}

Sequence GameManager::StarsAnimation(float scale) {
    // The group and the first three rectangles below it; a scene with fewer stars pops the group.
    starRects.fill(starTutorialContainer);
    std::size_t found = 1;
    VisitTree(*starTutorialContainer, [&](SceneObject& object) {
        if (&object == starTutorialContainer) return TreeStep::Continue;
        starRects[found++] = &object;
        return found == starRects.size() ? TreeStep::Stop : TreeStep::Continue;
    });
    const int burst = ++starBurstsStarted;
    SceneObject& group = *starTutorialContainer;

    isPraising = true;
    group.SetActive(true);
    starRects[1]->rect().scale = {0, 0};
    starRects[2]->rect().scale = {0, 0};
    group.rect().anchoredPosition = {0, 0};
    ZoomInZoomOutStar(0, 1);
    ZoomInZoomOutStar(3, scale);
    // The other two stars follow a tenth of a second apart.
    for (const int star : {1, 2}) {
        const double until = Time::time() + 0.1;
        do {
            co_await NextFrame();
            StepStarPops(burst);
        } while (Time::time() + kStarWaitSlack < until);
        ZoomInZoomOutStar(star, scale);
    }

    float t = 0;
    while (t < 1) {
        group.rect().anchoredPosition = {0, 10 * t};
        t += Time::deltaTime();
        co_await NextFrame();
        StepStarPops(burst);
    }
    t = 1;
    isPraising = false;
    while (t > 0) {
        const float s = bounceCurve.Evaluate(t);
        group.rect().scale = {s, s};
        t -= 2.5f * Time::deltaTime();
        co_await NextFrame();
        StepStarPops(burst);
    }
    group.SetActive(false);
}
