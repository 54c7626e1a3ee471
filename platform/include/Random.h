#pragma once
// The one random source of the process. Seeded once at start (--seed), so a run can be replayed.
// The generator and the mapping to ranges are our own, so results do not depend on the C++ library.

#include <cstdint>

namespace Random {
void Seed(std::uint64_t seed);
// Uniform integer in [a, b); returns a when b <= a.
int Range(int a, int b);
// Uniform float in [a, b], both ends included.
float Range(float a, float b);
}  // namespace Random
