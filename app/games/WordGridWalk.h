#pragma once

#include <algorithm>
#include <array>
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
// word, and a cell with one free neighbour can only be a word's end; the empty cells' colours,
// the one-letter words' colours and the colours of the later words' ends are all known, so the
// walk restarts when there are more such cells of a colour than can be served.
//
// The board's side is a parameter so that the walk can be checked against the plain rule on
// boards small enough to enumerate; the game's grid is 5 × 5.
template <int side>
class WordGridWalk {
    static_assert(side >= 2 && side <= 6, "the framed board must fit in 64 bits");

public:
    static constexpr int cellCount = side * side;

    // lengths: the letter counts of the words in the order they are placed, none zero, their sum
    // at most cellCount (such a level can always be laid out: cut a snake through the grid).
    explicit WordGridWalk(std::vector<int> lengths);

    // One successful layout: the cell (row * side + column) of every letter, words one after
    // another in letter order.
    std::vector<int> Place(std::mt19937_64& generator);

    // Walks begun, the failed ones included; for measuring how much work a shape takes.
    long long Attempts() const { return attempts; }

private:
    // Counts of colour sequences reach 25! on the 5 × 5 grid (twenty-five one-letter words).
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

        Count Below(Count n);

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
            const std::uint64_t value = count == 64 ? buffer : buffer & ((std::uint64_t{1} << count) - 1);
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
    static constexpr std::uint64_t Interior();
    static constexpr std::uint64_t Black();
    static constexpr std::array<Window, 512> Windows();
    static const Window& Around(std::uint64_t free, int cell);
    static int Select(std::uint64_t bits, int index);

    // Draws the odd words' first colours (1 for black) and sets the walk's budgets from them.
    void DrawColours(Bits& bits);
    bool Walk(Bits& bits, std::array<int, cellCount>& cells);
    bool CanComplete(std::uint64_t free, int head, int left, const Window& around,
                     const Budget& rest) const;

    std::vector<Word> words;
    int slack = 0;  // cells that stay empty in every layout
    std::vector<int> firstBlack;
    std::vector<Budget> after;  // after[i]: what the words after word i and the empty cells need
    long long attempts = 0;
};

template <int side>
constexpr int WordGridWalk<side>::BitCount(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

template <int side>
constexpr std::uint64_t WordGridWalk<side>::Interior() {
    std::uint64_t mask = 0;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            mask |= Bit((row + 1) * width + column + 1);
        }
    }
    return mask;
}

template <int side>
constexpr std::uint64_t WordGridWalk<side>::Black() {
    std::uint64_t mask = 0;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            if ((row + column) % 2 == 0) {
                mask |= Bit((row + 1) * width + column + 1);
            }
        }
    }
    return mask;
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
    return __builtin_ctzll(bits);
}

template <int side>
typename WordGridWalk<side>::Count WordGridWalk<side>::Bits::Below(Count n) {
    const Count top = n - 1;
    const auto high = static_cast<std::uint64_t>(top >> 64);
    const auto low = static_cast<std::uint64_t>(top);
    const int needed = high ? 128 - __builtin_clzll(high) : low ? 64 - __builtin_clzll(low) : 0;
    while (true) {
        Count value = Take(std::min(needed, 64));
        if (needed > 64) {
            value |= Count{Take(needed - 64)} << 64;
        }
        if (value < n) {
            return value;
        }
    }
}

template <int side>
WordGridWalk<side>::WordGridWalk(std::vector<int> lengths)
    : words(lengths.size()), firstBlack(lengths.size()), after(lengths.size()) {
    int free = cellCount;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        words[i].length = lengths[i];
        words[i].free = free;
        free -= lengths[i];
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
    Bits bits(generator);
    std::array<int, cellCount> cells{};
    // Ends: every level that fits the grid has layouts, and each walk reaches one with a chance
    // above zero.
    do {
        ++attempts;
        DrawColours(bits);
    } while (!Walk(bits, cells));
    std::vector<int> placed(static_cast<std::size_t>(cellCount - slack));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i] = (cells[i] / width - 1) * side + cells[i] % width - 1;
    }
    return placed;
}

template <int side>
void WordGridWalk<side>::DrawColours(Bits& bits) {
    int black = BitCount(Interior() & Black());
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const Word& word = words[i];
        if (word.length % 2 == 0) {
            black -= word.length / 2;
            continue;
        }
        const bool startsBlack = bits.Below(word.ways[black]) < word.blackWays[black];
        firstBlack[i] = startsBlack ? 1 : 0;
        black -= startsBlack ? (word.length + 1) / 2 : word.length / 2;
    }
    // What is left after each word, from the empty cells back to the first word.
    Budget rest;
    rest.isolated = {slack - black, black};
    rest.ends = rest.isolated;
    for (int i = count - 1; i >= 0; --i) {
        after[i] = rest;
        const int length = words[i].length;
        if (length % 2 == 0) {
            ++rest.ends[0];
            ++rest.ends[1];
        } else {
            const int colour = firstBlack[i];
            rest.ends[colour] += length == 1 ? 1 : 2;
            rest.isolated[colour] += length == 1 ? 1 : 0;
        }
    }
}

template <int side>
bool WordGridWalk<side>::Walk(Bits& bits, std::array<int, cellCount>& cells) {
    std::uint64_t free = Interior();
    int freeBlack = BitCount(Interior() & Black());
    int placed = 0;
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const Word& word = words[i];
        int head = 0;
        if (word.length % 2 == 0) {
            head = Select(free, bits.Below(word.free));
            freeBlack -= word.length / 2;
        } else if (firstBlack[i]) {
            head = Select(free & Black(), bits.Below(freeBlack));
            freeBlack -= (word.length + 1) / 2;
        } else {
            head = Select(free & ~Black(), bits.Below(word.free - freeBlack));
            freeBlack -= word.length / 2;
        }
        const Budget& rest = after[i];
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
bool WordGridWalk<side>::CanComplete(std::uint64_t free, int head, int left,
                                     const Window& around, const Budget& rest) const {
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
        const int headBlack = static_cast<int>((Black() >> head) & 1);
        ++ends[left % 2 == 0 ? headBlack : 1 - headBlack];
    }
    if (isolated) {
        const int black = BitCount(isolated & Black());
        const int white = BitCount(isolated) - black;
        if (black > rest.isolated[1] || white > rest.isolated[0]) {
            return false;
        }
        deadEnds |= isolated;
    }
    return BitCount(deadEnds & Black()) <= ends[1] && BitCount(deadEnds & ~Black()) <= ends[0];
}
