#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
                    reachable =
                        reachable || (letter == 0 ? cells.size() < side * side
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

// Two-sample chi-square between equal samples, classes seen fewer than ten times in both together
// pooled into one, as a z-score through the Wilson–Hilferty transform.
template <typename Class>
double Difference(const std::map<Class, std::array<int, 2>>& counts) {
    double statistic = 0;
    int classes = 0;
    std::array<int, 2> pooled{};
    const auto add = [&](const std::array<int, 2>& count) {
        const double difference = count[0] - count[1];
        statistic += difference * difference / (count[0] + count[1]);
        ++classes;
    };
    for (const auto& [value, count] : counts) {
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
    if (classes < 2) {
        return 0;
    }
    const double freedom = classes - 1;
    const double scale = 2.0 / (9.0 * freedom);
    return (std::cbrt(statistic / freedom) - (1 - scale)) / std::sqrt(scale);
}

struct Shape {
    std::vector<int> lengths;
    int samples;
};

// Compares whole layouts, and besides where each word starts and ends: a bias in one letter's
// odds shows there with far fewer samples.
template <int side>
void ExpectSameDistribution(const std::vector<Shape>& shapes) {
    std::mt19937_64 generator(11);
    SplitMix plainGenerator(12);
    for (const Shape& shape : shapes) {
        std::string name = std::to_string(side) + "x" + std::to_string(side) + ":";
        for (int length : shape.lengths) {
            name += " " + std::to_string(length);
        }
        WordGridWalk<side> walk(shape.lengths);
        std::map<std::vector<int>, std::array<int, 2>> layouts;
        std::vector<std::map<int, std::array<int, 2>>> ends(2 * shape.lengths.size());
        for (int i = 0; i < shape.samples; ++i) {
            for (int sample = 0; sample < 2; ++sample) {
                const std::vector<int> cells =
                    sample == 0 ? PlainLayout<side>(shape.lengths, plainGenerator)
                                : walk.Place(generator);
                ++layouts[cells][sample];
                int first = 0;
                for (std::size_t word = 0; word < shape.lengths.size(); ++word) {
                    ++ends[2 * word][cells[first]][sample];
                    first += shape.lengths[word];
                    ++ends[2 * word + 1][cells[first - 1]][sample];
                }
            }
        }
        // z = 3.72 is a chance of 1 in 10 000; the seeds are fixed, so the figures are too.
        EXPECT_LT(Difference(layouts), 3.72) << name << ", " << layouts.size() << " layouts seen";
        for (std::size_t k = 0; k < ends.size(); ++k) {
            EXPECT_LT(Difference(ends[k]), 3.72)
                << name << ", where word " << k / 2 << (k % 2 ? " ends" : " starts");
        }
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

// Every level shape within the game's limits, 1 to 6 words of 25 letters or fewer in all, comes
// back, every word on a path of adjacent distinct cells.
TEST(WordGridWalkTest, PlacesEveryShapeWithinTheLimits) {
    std::mt19937_64 generator(13);
    std::vector<int> shape;
    int shapes = 0;
    const auto visit = [&](const auto& self, int letters) -> void {
        if (!shape.empty()) {
            const std::vector<int> cells = WordGridWalk<5>(shape).Place(generator);
            ASSERT_EQ(static_cast<int>(cells.size()), letters);
            std::array<bool, 25> used{};
            std::size_t next = 0;
            for (int length : shape) {
                for (int letter = 0; letter < length; ++letter, ++next) {
                    const int cell = cells[next];
                    ASSERT_TRUE(cell >= 0 && cell < 25 && !used[cell]);
                    used[cell] = true;
                    if (letter > 0) {
                        const int before = cells[next - 1];
                        ASSERT_EQ(std::abs(cell / 5 - before / 5) + std::abs(cell % 5 - before % 5),
                                  1);
                    }
                }
            }
            ++shapes;
        }
        for (int length = 1; shape.size() < 6 && letters + length <= 25; ++length) {
            shape.push_back(length);
            self(self, letters + length);
            shape.pop_back();
        }
    };
    visit(visit, 0);
    EXPECT_EQ(shapes, 245505);
}

}  // namespace
