#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// What a wrapped label does with a word that alone is wider than its line (words are
// otherwise never cut: lines break between them, or after a hyphen inside one).
enum class WordOverflow {
    Break,     // cut between letters (a long link or e-mail address)
    Shrink,    // the whole label gets smaller until the word fits (down to half its size)
    Ellipsis,  // the word ends with "…" where the line ends
};

// One styled piece of a laid-out line: a glyph run or an inline sprite.
struct TextRun {
    std::string text;      // UTF-8; empty for a sprite
    int spriteIndex = -1;  // <sprite index=N>
    Vec2 position;         // top left, relative to the layout's origin
    float width = 0;
    float height = 0;
    float fontSize = 14;
    FontStyle style = FontStyle::Normal;
    bool hasColor = false;
    Color color;
};

// The result of laying out rich text in a box: positioned runs and the size they take.
class TextLayout {
public:
    std::vector<TextRun> runs;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
    int lineCount = 0;
};

}  // namespace platform
