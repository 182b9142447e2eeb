#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// The random walk that hides a level's words in the letter grid, sampled fast without changing
// what comes out.
//
// The game's rule: for each word in turn, draw cells until a free one comes up for its first
// letter, then for each further letter draw one of the four steps until one lands on a free cell
// of the grid; after 10 000 fruitless draws for one letter, throw the whole layout away and start
// again. Draws that miss are skipped, so the first letter is uniform over the free cells and each
// step uniform over the head's free neighbours, and a head without a free neighbour can only end
// in the restart. (With at least one free choice, 10 000 misses in a row have a chance below
// 0.96^10000, about 1e-177, so the draw limit matters nowhere else.)
//
// Restarts are independent, so restarting as soon as a walk cannot be completed any more leaves
// the distribution of the layouts that succeed as it was. Each check below is a necessary
// condition for a completion to exist; none throws away a walk that could still succeed.
//
// Colour the grid as a chequerboard: a word's letters alternate colours, so the colour of its
// first letter fixes how many cells of each colour it takes, and the odds of that colour depend
// on the earlier words' first colours only. A first letter uniform over the free cells is its
// colour drawn with the odds of the free cells of each colour, then a cell uniform among the free
// ones of that colour. So a walk draws all first colours before it places anything, and draws
// them straight from their distribution given that they add up (from the counts of colour
// sequences that do, weighted by those odds), which is what the restarts of the sequences that
// cannot would leave.
//
// While it walks, a free cell with no free neighbour can only stay empty or take a one-letter
// word, and a cell with one free neighbour can only do that or be a word's end; the colours of
// the cells left empty, of the one-letter words and of the later words' ends are all known then,
// so the walk restarts when more such cells of a colour turn up than can be served.
//
// The board's side is a parameter so that the walk can be checked against the plain rule on
// boards small enough to enumerate; the game's grid is 5 × 5.
template <int side>
class WordGridWalk {
    // The framed board must fit in 64 bits, and the colour counts (up to cellCount!) in 128.
    static_assert(side >= 2 && side <= 5);

public:
    static constexpr int cellCount = side * side;

    // lengths: the letter counts of the words in the order they are placed. Words of at least one
    // letter each and at most cellCount in all can always be laid out (cut a snake through the
    // grid); other lengths cannot.
    explicit WordGridWalk(std::vector<int> lengths);

    // One successful layout: the cell (row * side + column) of every letter, words one after
    // another in letter order; empty when the lengths cannot be laid out.
    std::vector<int> Place(std::mt19937_64& generator);

    // Walks begun, the failed ones included; for measuring how much work a shape takes.
    long long Walks() const { return walks; }

private:
    // Weighted counts of colour sequences reach 25! on the 5 × 5 grid (twenty-five one-letter
    // words).
    __extension__ using Count = unsigned __int128;

    // The grid sits inside a frame of cells that are never free, so neighbours need no bounds
    // checks: row r, column c is bit (r + 1) * width + c + 1.
    static constexpr int width = side + 2;

    // Which orthogonal neighbours of a cell are free, read from the 3 × 3 cells around it.
    struct Window {
        std::uint64_t nearby = 0;  // the free neighbours, relative to the window's corner
        std::int8_t count = 0;
        std::array<std::int8_t, 4> steps{};
    };

    // What the free cells of each colour can still be: cells with no free neighbour (empty cells
    // and one-letter words), and besides those cells with one (the ends of the longer words).
    struct Budget {
        std::array<int, 2> isolated{};
        std::array<int, 2> ends{};
    };

    // Uniform draws spending only the bits they need: a draw below n takes just enough bits for
    // n - 1 and tries again when they make n or more, which is exact.
    class Bits {
    public:
        explicit Bits(std::mt19937_64& generator) : generator(generator) {}

        // n from 1 to cellCount.
        int Below(int n) {
            const int needed = widths[n];
            while (true) {
                const int value = static_cast<int>(Take(needed));
                if (value < n) {
                    return value;
                }
            }
        }

        // True with odds part / whole (part at most whole, whole above zero): reads the
        // binary digits of the fraction against random ones until they differ, two on average.
        bool Chance(Count part, Count whole) {
            if (part == 0 || part == whole) {
                return part != 0;
            }
            while (true) {
                part *= 2;
                const bool digit = part >= whole;
                if (digit) {
                    part -= whole;
                }
                if (Take(1) != digit) {
                    return digit;
                }
            }
        }

    private:
        static constexpr std::array<std::int8_t, cellCount + 1> widths = [] {
            std::array<std::int8_t, cellCount + 1> table{};
            for (int count = 1; count <= cellCount; ++count) {
                while ((1 << table[count]) < count) {
                    ++table[count];
                }
            }
            return table;
        }();

        // count from 0 to 64 bits; bits left over from the last draw may be dropped, which
        // biases nothing.
        std::uint64_t Take(int count) {
            if (count > left) {
                buffer = generator();
                left = 64;
            }
            const std::uint64_t value =
                count == 64 ? buffer : buffer & ((std::uint64_t{1} << count) - 1);
            buffer = count == 64 ? 0 : buffer >> count;
            left -= count;
            return value;
        }

        std::mt19937_64& generator;
        std::uint64_t buffer = 0;
        int left = 0;
    };

    // A word of n letters as the colour draw sees it.
    struct Word {
        int length = 0;
        int free = 0;  // free cells before it
        // Ways for the words from this one on to take their first colours so that they add up,
        // by the free black cells before it, each way weighted by the free cells of the colours
        // it takes; even words, which take n / 2 of each whatever their colour, weigh nothing.
        std::array<Count, cellCount + 1> ways{};
        // Of those, the ways in which this word starts on black.
        std::array<Count, cellCount + 1> blackWays{};
    };

    static constexpr std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }
    // Without the popcnt instruction (not in the baseline x86-64) the library call costs more.
    static constexpr int BitCount(std::uint64_t bits);
    static constexpr std::uint64_t interiorCells = [] {
        std::uint64_t cells = 0;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                cells |= Bit((row + 1) * width + column + 1);
            }
        }
        return cells;
    }();
    // Cells whose row and column add up to an even number.
    static constexpr std::uint64_t blackCells = [] {
        std::uint64_t cells = 0;
        for (int row = 0; row < side; ++row) {
            for (int column = row % 2; column < side; column += 2) {
                cells |= Bit((row + 1) * width + column + 1);
            }
        }
        return cells;
    }();
    static constexpr std::array<Window, 512> Windows();
    static const Window& Around(std::uint64_t free, int cell);
    static int Select(std::uint64_t bits, int index);

    // Draws the odd words' first colours (1 for black); what all the words and the empty cells
    // can serve with them.
    Budget DrawColours(Bits& bits);
    // Adds (sign 1) or takes away (-1) what word serves.
    void Serve(Budget& budget, int word, int sign) const;
    // One walk with those colours, the cells it took into cells; false as soon as it cannot be
    // completed.
    bool Walk(Bits& bits, Budget rest, std::array<int, cellCount>& cells);
    // Whether the free cells around may still take the current word's left letters from head on
    // and the later words, which with the empty cells can serve rest.
    bool CanComplete(std::uint64_t free, int head, int left, const Window& around,
                     const Budget& rest) const;

    std::vector<Word> words;
    int slack = 0;  // cells that stay empty in every layout
    bool fits = true;
    std::vector<int> firstBlack;
    long long walks = 0;
};

template <int side>
constexpr int WordGridWalk<side>::BitCount(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

template <int side>
constexpr std::array<typename WordGridWalk<side>::Window, 512> WordGridWalk<side>::Windows() {
    // Index bit b is the cell b / 3 rows and b % 3 columns from the window's corner.
    constexpr int orthogonal[4] = {1, 3, 5, 7};
    constexpr int steps[4] = {-width, -1, 1, width};
    std::array<Window, 512> windows{};
    for (int index = 0; index < 512; ++index) {
        Window& window = windows[index];
        for (int k = 0; k < 4; ++k) {
            if ((index >> orthogonal[k]) & 1) {
                window.steps[window.count++] = static_cast<std::int8_t>(steps[k]);
                window.nearby |= Bit(orthogonal[k] / 3 * width + orthogonal[k] % 3);
            }
        }
    }
    return windows;
}

template <int side>
const typename WordGridWalk<side>::Window& WordGridWalk<side>::Around(std::uint64_t free,
                                                                      int cell) {
    static constexpr std::array<Window, 512> windows = Windows();
    const std::uint64_t corner = free >> (cell - width - 1);
    return windows[(corner & 7) | ((corner >> width & 7) << 3) |
                   ((corner >> (2 * width) & 7) << 6)];
}

template <int side>
int WordGridWalk<side>::Select(std::uint64_t bits, int index) {
    for (; index > 0; --index) {
        bits &= bits - 1;
    }
    return std::countr_zero(bits);
}

template <int side>
WordGridWalk<side>::WordGridWalk(std::vector<int> lengths)
    : words(lengths.size()), firstBlack(lengths.size()) {
    int free = cellCount;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        words[i].length = lengths[i];
        words[i].free = free;
        fits = fits && lengths[i] > 0 && lengths[i] <= free;
        free -= lengths[i];
    }
    if (!fits) {
        return;
    }
    slack = free;
    // From the empty cells back: any split of them into the two colours adds up.
    std::array<Count, cellCount + 1> later{};
    for (int black = 0; black <= slack; ++black) {
        later[black] = 1;
    }
    for (int i = static_cast<int>(words.size()) - 1; i >= 0; --i) {
        Word& word = words[i];
        const int more = (word.length + 1) / 2;
        const int fewer = word.length / 2;
        const int freeAfter = word.free - word.length;
        for (int black = 0; black <= word.free; ++black) {
            const int white = word.free - black;
            const auto ways = [&](int blackAfter) {
                const bool fits = blackAfter >= 0 && blackAfter <= freeAfter;
                return fits ? later[blackAfter] : Count{0};
            };
            if (word.length % 2 == 0) {
                word.ways[black] = white >= fewer ? ways(black - fewer) : Count{0};
            } else {
                word.blackWays[black] = white >= fewer ? Count(black) * ways(black - more) : 0;
                word.ways[black] = word.blackWays[black] +
                                   (white >= more ? Count(white) * ways(black - fewer) : 0);
            }
        }
        later = word.ways;
    }
}

template <int side>
std::vector<int> WordGridWalk<side>::Place(std::mt19937_64& generator) {
    if (!fits) {
        return {};
    }
    Bits bits(generator);
    std::array<int, cellCount> cells{};
    // Ends: a level that fits the grid has layouts, and each walk reaches one with a chance above
    // zero.
    do {
        ++walks;
    } while (!Walk(bits, DrawColours(bits), cells));
    std::vector<int> placed(static_cast<std::size_t>(cellCount - slack));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i] = (cells[i] / width - 1) * side + cells[i] % width - 1;
    }
    return placed;
}

template <int side>
typename WordGridWalk<side>::Budget WordGridWalk<side>::DrawColours(Bits& bits) {
    int black = BitCount(interiorCells & blackCells);
    Budget all;
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const Word& word = words[i];
        if (word.length % 2 == 0) {
            black -= word.length / 2;
        } else {
            const int colour = bits.Chance(word.blackWays[black], word.ways[black]) ? 1 : 0;
            firstBlack[i] = colour;
            black -= colour ? (word.length + 1) / 2 : word.length / 2;
        }
        Serve(all, i, 1);
    }
    // The cells left empty.
    all.isolated[0] += slack - black;
    all.isolated[1] += black;
    all.ends[0] += slack - black;
    all.ends[1] += black;
    return all;
}

template <int side>
void WordGridWalk<side>::Serve(Budget& budget, int word, int sign) const {
    const int length = words[word].length;
    if (length % 2 == 0) {
        budget.ends[0] += sign;
        budget.ends[1] += sign;
    } else {
        const int colour = firstBlack[word];
        budget.ends[colour] += sign * (length == 1 ? 1 : 2);
        budget.isolated[colour] += sign * (length == 1 ? 1 : 0);
    }
}

template <int side>
bool WordGridWalk<side>::Walk(Bits& bits, Budget rest, std::array<int, cellCount>& cells) {
    std::uint64_t free = interiorCells;
    int freeBlack = BitCount(interiorCells & blackCells);
    int placed = 0;
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const Word& word = words[i];
        int head = 0;
        if (word.length % 2 == 0) {
            head = Select(free, bits.Below(word.free));
            freeBlack -= word.length / 2;
        } else if (firstBlack[i]) {
            head = Select(free & blackCells, bits.Below(freeBlack));
            freeBlack -= (word.length + 1) / 2;
        } else {
            head = Select(free & ~blackCells, bits.Below(word.free - freeBlack));
            freeBlack -= word.length / 2;
        }
        Serve(rest, i, -1);
        for (int left = word.length - 1;; --left) {
            free &= ~Bit(head);
            cells[placed++] = head;
            const Window& around = Around(free, head);
            if (!CanComplete(free, head, left, around, rest)) {
                return false;
            }
            if (left == 0) {
                break;
            }
            head += around.steps[around.count == 1 ? 0 : bits.Below(around.count)];
        }
    }
    return true;
}

template <int side>
bool WordGridWalk<side>::CanComplete(std::uint64_t free, int head, int left, const Window& around,
                                     const Budget& rest) const {
    if (left > 0 && around.count == 0) {
        return false;
    }
    // Free cells by their number of free neighbours, all at once: the four neighbour masks
    // added bit-sliced.
    const std::uint64_t north = free >> width, south = free << width;
    const std::uint64_t west = free >> 1, east = free << 1;
    const std::uint64_t vertical = north ^ south, bothVertical = north & south;
    const std::uint64_t horizontal = west ^ east, bothHorizontal = west & east;
    const std::uint64_t odd = vertical ^ horizontal, pair = bothVertical | bothHorizontal;
    std::uint64_t isolated = free & ~odd & ~pair & ~(vertical & horizontal);
    std::uint64_t deadEnds = free & odd & ~pair;
    // Beside the head the current word can still pass through a cell with one free neighbour,
    // and end on a cell with none when one letter is left.
    const std::uint64_t headSide = around.nearby << (head - width - 1);
    if (left == 1) {
        deadEnds |= isolated & headSide;
        isolated &= ~headSide;
    } else if (left > 1) {
        deadEnds &= ~headSide;
    }
    std::array<int, 2> ends = rest.ends;
    if (left > 0) {
        // The word's last letter: the head's colour after an even number of steps.
        const int headBlack = static_cast<int>((blackCells >> head) & 1);
        ++ends[left % 2 == 0 ? headBlack : 1 - headBlack];
    }
    if (isolated) {
        const int black = BitCount(isolated & blackCells);
        const int white = BitCount(isolated) - black;
        if (black > rest.isolated[1] || white > rest.isolated[0]) {
            return false;
        }
        deadEnds |= isolated;
    }
    return BitCount(deadEnds & blackCells) <= ends[1] &&
           BitCount(deadEnds & ~blackCells) <= ends[0];
}
