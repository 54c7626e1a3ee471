#pragma once
// An authored easing curve: keyframes with in and out tangents, evaluated as cubic Hermite
// segments and clamped to the first and last key outside their range.

#include <vector>

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    float Evaluate(float t) const;
    bool empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& keys() const { return keys_; }

    // A straight line from (0, 0) to (1, 1): the fallback for a curve a scene does not define.
    static Curve Linear();

private:
    std::vector<Keyframe> keys_;  // sorted by time
};
