#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"

namespace platform {

// One stretch of text with one style, as the rich-text tags <b>, <i>, <color=#RRGGBB>,
// <size=N> and <sprite index=N> give it. HTML character references are decoded.
struct RichTextSpan {
    std::string text;
    int spriteIndex = -1;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color;
    bool hasSize = false;
    float size = 0;
    bool operator==(const RichTextSpan&) const = default;
};

class RichText {
public:
    // Unknown or malformed tags stay as literal text.
    static std::vector<RichTextSpan> Parse(const std::string& text, bool richTextEnabled = true);
    // The text without its tags (what a reader sees), references decoded.
    static std::string StripTags(const std::string& text);
    static std::string DecodeCharacterReferences(const std::string& text);
};

}  // namespace platform
