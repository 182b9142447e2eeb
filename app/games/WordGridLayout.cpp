/*
 * Lays words out in the letter grid. Lay rejects words with too many letters, splits the rest into
 * code points, has WordGridWalk choose the cells, and then deals these out to the letters,
 * recording each word's path and each cell's letter.
 */
#include "games/WordGridLayout.h"

#include <algorithm>
#include <limits>

#include "games/WordGridWalk.h"
#include "platform/text/Utf8.h"

std::optional<WordGridLayout> WordGridLayout::Lay(const std::vector<std::string>& words,
                                                  std::mt19937_64& generator) {
    // Counted before anything is split, so a huge word costs no more than reading it.
    if (LetterCount(words) > cellCount) {
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> letters;
    letters.reserve(words.size());
    std::vector<int> lengths;
    for (const std::string& word : words) {
        letters.push_back(Letters(word));
        // Empty words are left out because a zero length makes the walk return no cells at all,
        // while the loop below reads one for each letter.
        if (!letters.back().empty()) {
            lengths.push_back(static_cast<int>(letters.back().size()));
        }
    }

    const std::vector<int> cells = WordGridWalk<side>(lengths).Place(generator);
    WordGridLayout layout;
    layout.paths.resize(words.size());
    // The walk returns the words' cells one after another, so one running index serves all words;
    // an empty word takes none.
    std::size_t next = 0;
    for (std::size_t word = 0; word < words.size(); ++word) {
        for (std::string& letter : letters[word]) {
            const int cell = cells[next++];
            // Cell 13, for example, is row 13 / 5 = 2, column 13 % 5 = 3.
            layout.paths[word].push_back({cell / side, cell % side});
            layout.letters[cell] = std::move(letter);
        }
    }
    return layout;
}

int WordGridLayout::LetterCount(const std::vector<std::string>& words) {
    std::size_t total = 0;
    for (const std::string& word : words) {
        total += platform::Utf8::Length(word);
    }
    // Capped so that a huge total cannot turn negative in the int and pass Lay's check.
    return static_cast<int>(std::min<std::size_t>(total, std::numeric_limits<int>::max()));
}

std::vector<std::string> WordGridLayout::Letters(std::string_view word) {
    std::vector<std::string> letters;
    std::size_t offset = 0;
    while (offset < word.size()) {
        const std::optional<char32_t> codePoint = platform::Utf8::Next(word, offset);
        std::string letter;
        platform::Utf8::Append(letter, codePoint.value_or(platform::Utf8::replacementCharacter));
        letters.push_back(std::move(letter));
    }
    return letters;
}

const std::string& WordGridLayout::LetterAt(int row, int column) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string outside;
    if (row < 0 || row >= side || column < 0 || column >= side) {
        return outside;
    }
    return letters[row * side + column];
}
