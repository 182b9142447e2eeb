#pragma once

#include <memory>
#include <string>

#include "platform/render/TextLayout.h"

namespace platform {

struct RichTextSpan;

// Fonts found through fontconfig (Noto Sans regular, bold, italic, bold italic), with
// measuring and the laying out of rich text. Works without a window (headless runs).
class Fonts {
public:
    static Fonts& Instance();

    // Lays out `richText` (tags parsed by RichText) in a box `maxWidth` wide
    // (no wrapping when `wrap` is false), aligned within `boxWidth` × `boxHeight`.
    TextLayout Layout(const std::string& richText, bool richTextEnabled, float fontSize,
                      FontStyle style, TextAlignment alignment, bool wrap, float lineSpacing,
                      float boxWidth, float boxHeight);

    // Size of a single line of plain text.
    Vec2 Measure(const std::string& text, float fontSize, FontStyle style);

    // Path of the font file for a style (for the renderer's glyph cache).
    std::string FontFile(FontStyle style);
    bool Available();
};

}  // namespace platform
