/*
 * Draws integers and floats from one generator held by the current engine context, so a seed and
 * the order of calls together decide what comes out.
 */
#include "Random.h"

#include <algorithm>

#include "EngineContext.h"
namespace {
// xoshiro256** seeded through splitmix64: small, fast, and the same stream on every platform.
struct Generator {
    std::uint64_t s[4];

    // Until Seed is called the stream is that of seed 0. The mixing in Reseed never leaves all
    // four words zero, a state Next could not get out of.
    Generator() { Reseed(0); }

    void Reseed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }

    std::uint32_t Next32() { return static_cast<std::uint32_t>(Next() >> 32); }
};

Generator& generator() {
    return EngineContext::Current().Get<Generator>();
}
}  // namespace

namespace Random {
void Seed(std::uint64_t seed) { generator().Reseed(seed); }

int Range(int a, int b) {
    // The upper end b is never returned, and an empty or reversed range gives a without advancing
    // the generator.
    if (b <= a) return a;
    // Lemire's multiply-and-reject: uniform over the span without the bias a modulo would add.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t product = std::uint64_t(generator().Next32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 modulo span, worked out in 32 bits. For a span of 6 it is 4, so a low half
        // of 0 to 3 is drawn again.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = std::uint64_t(generator().Next32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    // Added in 64 bits, because the offset may exceed an int when the range is wider than half of
    // all ints.
    return static_cast<int>(a + static_cast<std::int64_t>(product >> 32));
}

float Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps, so that both 0 and 1 can come out.
    constexpr double kSteps = double((1u << 24) - 1);
    const double unit = double(generator().Next() >> 40) / kSteps;
    const double value = double(a) + (double(b) - double(a)) * unit;
    // Rounding to float could step past an end. The ends are sorted because a may be the larger,
    // and clamp needs them in order.
    return std::clamp(static_cast<float>(value), std::min(a, b), std::max(a, b));
}
}  // namespace Random
