#include "Time.h"

#include <cmath>

namespace {
constexpr int kDefaultFrameRate = 60;

struct Clock {
    float deltaTime = 0;
    double time = 0;
    std::int64_t frame = 0;
    int targetFrameRate = kDefaultFrameRate;
};

Clock& clock() {
    static Clock c;
    return c;
}
}  // namespace

namespace Time {
float deltaTime() { return clock().deltaTime; }
double time() { return clock().time; }
std::int64_t frameCount() { return clock().frame; }

void SetTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
int targetFrameRate() { return clock().targetFrameRate; }

void BeginFrame(float dt) {
    Clock& c = clock();
    // A broken measurement must not run time backwards or poison every later sum.
    c.deltaTime = std::isfinite(dt) && dt > 0 ? dt : 0;
    c.time += c.deltaTime;
    ++c.frame;
}

void Reset() { clock() = Clock{}; }
}  // namespace Time
