/*
 * Picks the levels by drawing at random and throwing repeats away. The generator belongs to the
 * caller, and its state moves on with every draw.
 */
#include "games/LevelDraw.h"

#include <algorithm>

std::vector<std::size_t> LevelDraw::Draw(std::size_t count, std::size_t total,
                                         std::mt19937_64& generator) {
    std::vector<std::size_t> drawn;
    // With fewer levels than the run needs the redraws would never end.
    if (total < count) {
        return drawn;
    }
    drawn.reserve(count);
    // A total of 0 gets here only with a count of 0; the check keeps total - 1 from wrapping
    // round.
    std::uniform_int_distribution<std::size_t> index(0, total == 0 ? 0 : total - 1);
    while (drawn.size() < count) {
        const std::size_t next = index(generator);
        if (std::find(drawn.begin(), drawn.end(), next) == drawn.end()) {
            drawn.push_back(next);
        }
    }
    return drawn;
}
