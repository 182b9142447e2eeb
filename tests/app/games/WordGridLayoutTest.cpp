#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/WordGridLayout.h"

namespace {

using Cell = WordGridLayout::Cell;

// Every word on a path of orthogonally adjacent distinct cells spelling it, no cell shared, and
// nothing placed anywhere else.
void ExpectSound(const WordGridLayout& layout, const std::vector<std::string>& words) {
    constexpr int side = WordGridLayout::side;
    ASSERT_EQ(layout.WordCount(), words.size());
    bool used[side][side] = {};
    for (std::size_t word = 0; word < words.size(); ++word) {
        const std::vector<std::string> letters = WordGridLayout::Letters(words[word]);
        const std::vector<Cell>& path = layout.Path(word);
        ASSERT_EQ(path.size(), letters.size()) << words[word];
        for (std::size_t i = 0; i < path.size(); ++i) {
            ASSERT_TRUE(path[i].row >= 0 && path[i].row < side && path[i].column >= 0 &&
                        path[i].column < side);
            EXPECT_FALSE(used[path[i].row][path[i].column])
                << "cell " << path[i].row << "," << path[i].column << " used twice";
            used[path[i].row][path[i].column] = true;
            EXPECT_EQ(layout.LetterAt(path[i].row, path[i].column), letters[i]);
            if (i > 0) {
                const int distance = std::abs(path[i].row - path[i - 1].row) +
                                     std::abs(path[i].column - path[i - 1].column);
                EXPECT_EQ(distance, 1) << words[word] << " letter " << i;
            }
        }
    }
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            if (!used[row][column]) {
                EXPECT_EQ(layout.LetterAt(row, column), "") << row << "," << column;
            }
        }
    }
}

TEST(WordGridLayoutTest, KotLandsOnAPathOfThreeAdjacentCells) {
    std::mt19937_64 generator(1);
    for (int run = 0; run < 200; ++run) {
        const std::optional<WordGridLayout> layout = WordGridLayout::Lay({"КОТ"}, generator);
        ASSERT_TRUE(layout.has_value());
        ExpectSound(*layout, {"КОТ"});
    }
}

TEST(WordGridLayoutTest, WordsKeepTheirCaseShareNoCellAndEmptyOnesAreSkipped) {
    const std::vector<std::string> words = {"кот", "", "ПёС", "Лиса", "", "ёж"};
    std::mt19937_64 generator(2);
    for (int run = 0; run < 200; ++run) {
        const std::optional<WordGridLayout> layout = WordGridLayout::Lay(words, generator);
        ASSERT_TRUE(layout.has_value());
        ExpectSound(*layout, words);
        EXPECT_TRUE(layout->Path(1).empty());
        EXPECT_EQ(layout->LetterAt(layout->Path(0)[0].row, layout->Path(0)[0].column), "к");
        EXPECT_EQ(layout->LetterAt(layout->Path(2)[1].row, layout->Path(2)[1].column), "ё");
    }
    const std::optional<WordGridLayout> blank = WordGridLayout::Lay({"", ""}, generator);
    ASSERT_TRUE(blank.has_value());
    ExpectSound(*blank, {"", ""});
}

TEST(WordGridLayoutTest, FillsTheWholeGridAndRefusesWhatCannotFit) {
    std::mt19937_64 generator(3);
    std::string twentyFive;
    for (int i = 0; i < 25; ++i) {
        twentyFive += "Я";
    }
    const std::vector<std::vector<std::string>> fitting = {
        {twentyFive}, {"АБВГДЕЖЗИЙ", "КЛМНОПРСТУ", "ФХЦЧШ"}, std::vector<std::string>(25, "Ы")};
    for (const std::vector<std::string>& words : fitting) {
        const std::optional<WordGridLayout> layout = WordGridLayout::Lay(words, generator);
        ASSERT_TRUE(layout.has_value());
        ExpectSound(*layout, words);
    }
    const std::vector<std::vector<std::string>> tooMany = {
        {twentyFive + "Я"}, {twentyFive, "А"}, {"АБВГДЕЖЗИЙКЛМ", "НОПРСТУФХЦЧШЩ"},
        std::vector<std::string>(26, "Ы"), {std::string(100000, 'a')}};
    for (const std::vector<std::string>& words : tooMany) {
        EXPECT_FALSE(WordGridLayout::Lay(words, generator).has_value())
            << WordGridLayout::LetterCount(words);
    }
    EXPECT_EQ(WordGridLayout::LetterCount({twentyFive, "А"}), 26);
}

TEST(WordGridLayoutTest, LettersAreCodePoints) {
    EXPECT_EQ(WordGridLayout::Letters("ёЖ1"), (std::vector<std::string>{"ё", "Ж", "1"}));
    EXPECT_EQ(WordGridLayout::Letters("a\xff"), (std::vector<std::string>{"a", "\xEF\xBF\xBD"}));
    EXPECT_TRUE(WordGridLayout::Letters("").empty());
}

// Every level shape within the game's limits, 1 to 6 words of 25 letters or fewer in all, is laid
// out soundly (and so comes back at all).
TEST(WordGridLayoutTest, LaysOutEveryShapeWithinTheLimits) {
    std::mt19937_64 generator(4);
    std::vector<int> shape;
    int shapes = 0;
    const auto visit = [&](const auto& self, int letters) -> void {
        if (!shape.empty()) {
            std::vector<std::string> words;
            for (int length : shape) {
                std::string word;
                for (int i = 0; i < length; ++i) {
                    word += "Ж";
                }
                words.push_back(word);
            }
            const std::optional<WordGridLayout> layout = WordGridLayout::Lay(words, generator);
            ASSERT_TRUE(layout.has_value());
            ExpectSound(*layout, words);
            ++shapes;
        }
        if (shape.size() == 6) {
            return;
        }
        for (int length = 1; letters + length <= 25; ++length) {
            shape.push_back(length);
            self(self, letters + length);
            shape.pop_back();
        }
    };
    visit(visit, 0);
    EXPECT_EQ(shapes, 245505);
}

}  // namespace
