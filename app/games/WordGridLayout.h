#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Where a word-grid level's answer words sit in the 5 × 5 grid: each word a path of orthogonally
// adjacent distinct cells in letter order, no two words sharing a cell, every other cell free.
// Laid out with the distribution of the game's random walk (see WordGridWalk), fast.
class WordGridLayout {
public:
    static constexpr int side = 5;
    static constexpr int cellCount = side * side;

    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };

    // Lays the words out in order with draws from generator. Letters are code points, kept as
    // sent; an empty word is skipped and gets an empty path. nullopt when the letters need more
    // cells than the grid has (LetterCount says how many they need): such a level cannot be laid
    // out at all.
    static std::optional<WordGridLayout> Lay(const std::vector<std::string>& words,
                                             std::mt19937_64& generator);

    // The letters of all the words together.
    static int LetterCount(const std::vector<std::string>& words);
    // The word's letters, each code point on its own (an ill-formed byte reads as U+FFFD).
    static std::vector<std::string> Letters(std::string_view word);

    std::size_t WordCount() const { return paths.size(); }
    // The cells of word index, in letter order.
    const std::vector<Cell>& Path(std::size_t index) const { return paths.at(index); }
    // The letter placed at the cell, empty when the cell is free.
    const std::string& LetterAt(int row, int column) const;

private:
    std::vector<std::vector<Cell>> paths;
    std::array<std::string, cellCount> letters;
};
