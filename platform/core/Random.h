#pragma once

#include <cstdint>
#include <random>

namespace platform {

// Every random draw of the application goes through here, so one seed (settable from the
// command line) makes a run repeatable.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [0, 1).
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace platform
