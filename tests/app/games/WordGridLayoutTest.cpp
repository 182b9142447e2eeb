/*
 * Tests random word layouts by the rules they must keep and not by fixed positions, since each
 * draw puts the words elsewhere. The tests that lay words out seed their own generator, so a
 * failure repeats. They hand each layout to Fault, which walks the paths and returns the first
 * broken rule as text, so a failed comparison prints the reason.
 */
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/WordGridLayout.h"

namespace {

using Cell = WordGridLayout::Cell;

// What is wrong with the layout of words, empty when nothing is: every word must lie on a path of
// orthogonally adjacent distinct cells spelling it, no cell shared, nothing placed elsewhere.
std::string Fault(const WordGridLayout& layout, const std::vector<std::string>& words) {
    constexpr int side = WordGridLayout::side;
    // Checked first, because the loop asks for a path for every word. Empty words count too: they
    // keep a slot with an empty path.
    if (layout.WordCount() != words.size()) {
        return "paths for " + std::to_string(layout.WordCount()) + " words";
    }
    // One table for all words, so it catches a path that crosses itself as well as two words that
    // share a cell.
    bool used[side][side] = {};
    for (std::size_t word = 0; word < words.size(); ++word) {
        const std::vector<std::string> letters = WordGridLayout::Letters(words[word]);
        const std::vector<Cell>& path = layout.Path(word);
        // Equal sizes are what make letters[i] valid below; an empty word passes with 0 and 0.
        if (path.size() != letters.size()) {
            return words[word] + " has a path of " + std::to_string(path.size());
        }
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Cell& cell = path[i];
            const std::string where = words[word] + " letter " + std::to_string(i);
            // The bounds come before the table lookup, which would otherwise read outside the
            // array.
            if (cell.row < 0 || cell.row >= side || cell.column < 0 || cell.column >= side) {
                return where + " is off the grid";
            }
            if (used[cell.row][cell.column]) {
                return where + " is on a cell already used";
            }
            used[cell.row][cell.column] = true;
            if (layout.LetterAt(cell.row, cell.column) != letters[i]) {
                return where + " reads " + layout.LetterAt(cell.row, cell.column);
            }
            // Row and column distances added up must be 1: from (1,1) to (1,2) gives 1, while the
            // diagonal step to (2,2) gives 2.
            if (i > 0 &&
                std::abs(cell.row - path[i - 1].row) + std::abs(cell.column - path[i - 1].column) !=
                    1) {
                return where + " is not next to the one before";
            }
        }
    }
    // The paths say nothing about the other cells, so this sweep finds letters written outside
    // them.
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            if (!used[row][column] && !layout.LetterAt(row, column).empty()) {
                return "a letter on free cell " + std::to_string(row) + "," +
                       std::to_string(column);
            }
        }
    }
    return "";
}

TEST(WordGridLayoutTest, KotLandsOnAPathOfThreeAdjacentCells) {
    std::mt19937_64 generator(1);
    // The generator runs on between rounds, so the 200 rounds try different layouts.
    for (int run = 0; run < 200; ++run) {
        const std::optional<WordGridLayout> layout = WordGridLayout::Lay({"КОТ"}, generator);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(Fault(*layout, {"КОТ"}), "");
    }
}

TEST(WordGridLayoutTest, WordsKeepTheirCaseShareNoCellAndEmptyOnesAreSkipped) {
    const std::vector<std::string> words = {"кот", "", "ПёС", "Лиса", "", "ёж"};
    std::mt19937_64 generator(2);
    for (int run = 0; run < 200; ++run) {
        const std::optional<WordGridLayout> layout = WordGridLayout::Lay(words, generator);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(Fault(*layout, words), "");
        // Skipped words do not shift the others: index 1 is the empty word and index 2 is still
        // "ПёС".
        EXPECT_TRUE(layout->Path(1).empty());
        EXPECT_EQ(layout->LetterAt(layout->Path(0)[0].row, layout->Path(0)[0].column), "к");
        EXPECT_EQ(layout->LetterAt(layout->Path(2)[1].row, layout->Path(2)[1].column), "ё");
    }
    // Having no letters at all is no failure: the result is a layout with a blank grid.
    const std::optional<WordGridLayout> blank = WordGridLayout::Lay({"", ""}, generator);
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(Fault(*blank, {"", ""}), "");
}

TEST(WordGridLayoutTest, FillsTheWholeGridAndRefusesWhatCannotFit) {
    std::mt19937_64 generator(3);
    std::string twentyFive;
    for (int i = 0; i < 25; ++i) {
        twentyFive += "Я";
    }
    // Each case has exactly 25 letters for the 25 cells: one word, 10 + 10 + 5, and 25 single
    // letters.
    const std::vector<std::vector<std::string>> fitting = {
        {twentyFive}, {"АБВГДЕЖЗИЙ", "КЛМНОПРСТУ", "ФХЦЧШ"}, std::vector<std::string>(25, "Ы")};
    for (const std::vector<std::string>& words : fitting) {
        const std::optional<WordGridLayout> layout = WordGridLayout::Lay(words, generator);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(Fault(*layout, words), "");
    }
    // The first four cases hold 26 letters, one too many; the last is far too long and still has
    // to be refused.
    const std::vector<std::vector<std::string>> tooMany = {{twentyFive + "Я"},
                                                           {twentyFive, "А"},
                                                           {"АБВГДЕЖЗИЙКЛМ", "НОПРСТУФХЦЧШЩ"},
                                                           std::vector<std::string>(26, "Ы"),
                                                           {std::string(100000, 'a')}};
    for (const std::vector<std::string>& words : tooMany) {
        EXPECT_FALSE(WordGridLayout::Lay(words, generator).has_value())
            << WordGridLayout::LetterCount(words);
    }
    // Counts letters and not bytes: these 26 Cyrillic letters take 52 bytes in UTF-8.
    EXPECT_EQ(WordGridLayout::LetterCount({twentyFive, "А"}), 26);
}

TEST(WordGridLayoutTest, LettersAreCodePoints) {
    EXPECT_EQ(WordGridLayout::Letters("ёЖ1"), (std::vector<std::string>{"ё", "Ж", "1"}));
    // The byte 0xFF cannot occur in valid UTF-8. It becomes U+FFFD, written EF BF BD, so a broken
    // byte still yields one letter.
    EXPECT_EQ(WordGridLayout::Letters("a\xff"), (std::vector<std::string>{"a", "\xEF\xBF\xBD"}));
    EXPECT_TRUE(WordGridLayout::Letters("").empty());
}

}  // namespace
