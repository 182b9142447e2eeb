#include <array>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/WordGridWalk.h"

namespace {

// A small fast generator for the plain rule below.
class SplitMix {
public:
    using result_type = std::uint64_t;
    explicit SplitMix(std::uint64_t seed) : state(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }
    result_type operator()() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state;
};

// The game's rule as it reads, on a side × side grid: draw a row and a column until the cell is
// free, then for each further letter draw one of the four steps until it lands on a free cell in
// the grid; the 10 001st draw for one letter abandons the whole layout, which starts again. (A
// letter with no free cell in reach would miss all 10 000 draws, so it abandons at once.)
template <int side>
std::vector<int> PlainLayout(const std::vector<int>& lengths, SplitMix& generator) {
    constexpr int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    std::uniform_int_distribution<int> coordinate(0, side - 1);
    const auto inside = [](int row, int column) {
        return row >= 0 && row < side && column >= 0 && column < side;
    };
    while (true) {
        std::array<bool, side * side> taken{};
        std::vector<int> cells;
        const auto freeAt = [&](int row, int column) {
            return inside(row, column) && !taken[row * side + column];
        };
        bool abandoned = false;
        for (std::size_t word = 0; word < lengths.size() && !abandoned; ++word) {
            int row = 0;
            int column = 0;
            for (int letter = 0; letter < lengths[word] && !abandoned; ++letter) {
                bool reachable = false;
                for (const auto& step : steps) {
                    reachable = reachable || (letter == 0 ? cells.size() < side * side
                                                          : freeAt(row + step[0], column + step[1]));
                }
                abandoned = !reachable;
                for (int draws = 1; !abandoned; ++draws) {
                    if (draws > 10000) {
                        abandoned = true;
                        break;
                    }
                    int nextRow = 0;
                    int nextColumn = 0;
                    if (letter == 0) {
                        nextRow = coordinate(generator);
                        nextColumn = coordinate(generator);
                    } else {
                        const int* step = steps[generator() >> 62];
                        nextRow = row + step[0];
                        nextColumn = column + step[1];
                    }
                    if (freeAt(nextRow, nextColumn)) {
                        row = nextRow;
                        column = nextColumn;
                        taken[row * side + column] = true;
                        cells.push_back(row * side + column);
                        break;
                    }
                }
            }
        }
        if (!abandoned) {
            return cells;
        }
    }
}

// Two-sample chi-square over whole layouts (layouts seen fewer than ten times in both samples
// together pooled into one class), as a z-score through the Wilson–Hilferty transform.
double LayoutDifference(const std::map<std::vector<int>, std::array<int, 2>>& counts) {
    double statistic = 0;
    int classes = 0;
    std::array<int, 2> pooled{};
    const auto add = [&](const std::array<int, 2>& count) {
        const double difference = count[0] - count[1];
        statistic += difference * difference / (count[0] + count[1]);
        ++classes;
    };
    for (const auto& [layout, count] : counts) {
        if (count[0] + count[1] < 10) {
            pooled[0] += count[0];
            pooled[1] += count[1];
        } else {
            add(count);
        }
    }
    if (pooled[0] + pooled[1] > 0) {
        add(pooled);
    }
    const double freedom = classes - 1;
    const double scale = 2.0 / (9.0 * freedom);
    return (std::cbrt(statistic / freedom) - (1 - scale)) / std::sqrt(scale);
}

struct Shape {
    std::vector<int> lengths;
    int samples;
};

template <int side>
void ExpectSameDistribution(const std::vector<Shape>& shapes) {
    std::mt19937_64 generator(11);
    SplitMix plainGenerator(12);
    for (const Shape& shape : shapes) {
        std::map<std::vector<int>, std::array<int, 2>> counts;
        WordGridWalk<side> walk(shape.lengths);
        const auto s0 = std::chrono::steady_clock::now();
        for (int i = 0; i < shape.samples; ++i) {
            ++counts[PlainLayout<side>(shape.lengths, plainGenerator)][0];
        }
        const auto s1 = std::chrono::steady_clock::now();
        for (int i = 0; i < shape.samples; ++i) {
            ++counts[walk.Place(generator)][1];
        }
        const auto s2 = std::chrono::steady_clock::now();
        fprintf(stderr, "plain %.2fs walk %.2fs\n", std::chrono::duration<double>(s1-s0).count(), std::chrono::duration<double>(s2-s1).count());
        std::string name = std::to_string(side) + "x" + std::to_string(side) + ":";
        for (int length : shape.lengths) {
            name += " " + std::to_string(length);
        }
        const auto t0 = std::chrono::steady_clock::now();
        (void)t0;
        fprintf(stderr, "%s z=%.2f layouts=%zu\n", name.c_str(), LayoutDifference(counts), counts.size());
        // z = 3.72 is a chance of 1 in 10 000; the seeds are fixed, so the figure is too.
        EXPECT_LT(LayoutDifference(counts), 3.72)
            << name << ", " << counts.size() << " layouts seen";
    }
}

// The walk and the plain rule give the same layouts as often, on grids small enough that tight
// levels, where every shortcut of the walk comes into play, have few layouts.
TEST(WordGridWalkTest, LaysOutAsThePlainRuleDoes) {
    ExpectSameDistribution<3>({{{9}, 2000},
                               {{2, 7}, 3000},
                               {{1, 8}, 3000},
                               {{4, 4}, 6000},
                               {{1, 3, 5}, 6000},
                               {{3, 3, 3}, 8000},
                               {{1, 1, 1, 6}, 10000},
                               {{7}, 3000}});
    ExpectSameDistribution<4>({{{16}, 10000}});
    ExpectSameDistribution<5>({{{3}, 4000}, {{1, 2}, 30000}});
}

}  // namespace
