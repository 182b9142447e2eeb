#pragma once

#include <cstddef>
#include <random>
#include <vector>

// The levels of one run: `count` different indices drawn uniformly from 0 to total - 1, any
// index drawn before drawn again, in the order drawn. Empty when total has fewer than count.
class LevelDraw {
public:
    static std::vector<std::size_t> Draw(std::size_t count, std::size_t total,
                                         std::mt19937_64& generator);
};
