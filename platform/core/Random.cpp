/*
 * Keeps one process-wide 64-bit Mersenne Twister, created on first use from the stored seed;
 * integer and float draws advance the same sequence.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
std::uint64_t seed = 12345;
std::mt19937_64& Engine() {
    static std::mt19937_64 generator(seed);
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t value) {
    seed = value;
    Engine().seed(value);
}

std::uint64_t Random::CurrentSeed() {
    return seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes its upper bound, hence the minus one: Range(0, 3) yields 0, 1 or
    // 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Value() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return d(Engine());
}

std::mt19937_64& Random::Generator() {
    return Engine();
}

}  // namespace platform
