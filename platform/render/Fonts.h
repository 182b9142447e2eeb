#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/render/TextLayout.h"

namespace platform {

struct RichTextSpan;
class Texture;

// Fonts found through fontconfig (Noto Sans regular, bold, italic, bold italic), with
// measuring and the laying out of rich text. Works without a window (headless runs).
class Fonts {
public:
    static Fonts& Instance();

    // Lays out `richText` (tags parsed by RichText), wrapped at `boxWidth` unless `wrap` is
    // false, each line and the block aligned within `boxWidth` × `boxHeight`; canvas units,
    // relative to the box's top left. Empty text is one empty line (its height counts).
    // A word wider than the box alone is treated as `overflow` says.
    // Results are cached, so laying out the same text again costs a lookup.
    TextLayout Layout(const std::string& richText, bool richTextEnabled, float fontSize,
                      FontStyle style, TextAlignment alignment, bool wrap, float lineSpacing,
                      float boxWidth, float boxHeight, WordOverflow overflow = WordOverflow::Break);

    // Size of a single line of plain text.
    Vec2 Measure(const std::string& text, float fontSize, FontStyle style);

    // The picture that `<sprite index=N>` shows inline (a coin, an icon); shared with
    // whoever set it. None until set.
    void SetSprite(int index, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> Sprite(int index) const;

    // Path of the font file for a style (for the renderer's glyph cache).
    std::string FontFile(FontStyle style);
    bool Available();

private:
    std::map<int, std::shared_ptr<Texture>> sprites;
};

}  // namespace platform
