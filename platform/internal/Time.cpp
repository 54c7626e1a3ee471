/*
 * Keeps the frame clock inside the current EngineContext: BeginFrame moves it on, and the other
 * functions read or set the same Clock.
 */
#include "Time.h"
#include "TimeEngine.h"

#include <cmath>

#include "EngineContext.h"
namespace {
constexpr int kDefaultFrameRate = 60;

struct Clock {
    float deltaTime = 0;
    double time = 0;
    std::int64_t frame = 0;
    int targetFrameRate = kDefaultFrameRate;
};

Clock& frameClock() {
    return EngineContext::Current().Get<Clock>();
}
}  // namespace

namespace Time {
float deltaTime() { return frameClock().deltaTime; }
double time() { return frameClock().time; }
std::int64_t frameCount() { return frameClock().frame; }

void SetTargetFrameRate(int fps) { frameClock().targetFrameRate = fps; }
int targetFrameRate() { return frameClock().targetFrameRate; }

void BeginFrame(float dt) {
    Clock& c = frameClock();
    // A broken measurement must not run time backwards or poison every later sum.
    c.deltaTime = std::isfinite(dt) && dt > 0 ? dt : 0;
    // The sum of the accepted steps, so a frame with dt NaN, infinite or negative is still counted
    // but adds no time.
    c.time += static_cast<double>(c.deltaTime);
    ++c.frame;
}

}  // namespace Time
