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
