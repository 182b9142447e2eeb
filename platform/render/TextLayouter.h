#pragma once

#include <string>
#include <vector>

#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace platform {

// Turns parsed rich-text spans into positioned runs: words wrapped greedily at the box
// width, lines stacked with the line spacing, each line and the block aligned in the box.
// A word wider than the box alone is cut, shrunk or ended with an ellipsis (WordOverflow).
// Everything is measured in canvas units with fonts opened at a fixed multiple of the
// font size, so a layout does not depend on the window's scale.
class TextLayouter {
public:
    struct Settings {
        float fontSize = 14;
        FontStyle style = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        float boxWidth = 0;
        float boxHeight = 0;
        WordOverflow overflow = WordOverflow::Break;
    };

    // The smallest a shrinking label gets, as a share of its size.
    static constexpr float kMinimumShrink = 0.5f;

    // Pixels per canvas unit of the fonts layouts are measured with.
    static constexpr float kMeasureScale = 4;

    explicit TextLayouter(const Settings& settings) : settings(settings) {}

    TextLayout Layout(const std::vector<RichTextSpan>& spans);

    struct Metrics {
        float ascent = 0;
        float descent = 0;  // below the baseline, positive
        float Height() const { return ascent + descent; }
    };
    static Metrics FontMetrics(FontStyle style, float fontSize);
    static float TextWidth(const std::string& text, FontStyle style, float fontSize);

private:
    // A piece of one style: a word fragment, a run of spaces, or a sprite.
    struct Piece {
        std::string text;
        int spriteIndex = -1;
        bool space = false;
        FontStyle style = FontStyle::Normal;
        float fontSize = 14;
        bool hasColor = false;
        Color color;
        float width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };

    TextLayout LayoutOnce(const std::vector<RichTextSpan>& spans);
    void AddSpan(const RichTextSpan& span);
    void EllipsizeWord(std::vector<Piece>& word);
    void PlaceWord(std::vector<Piece>& word);
    void BreakWord(std::vector<Piece>& word);
    void NewLine();
    void FinishLines(TextLayout& layout);
    float WordWidth(const std::vector<Piece>& word) const;
    float PendingSpaceWidth() const;
    Piece MakePiece(const RichTextSpan& span) const;

    Settings settings;
    std::vector<Line> lines;
    std::vector<Piece> pendingSpaces;
    std::vector<Piece> word;
    // Shrinking: the share of the sizes laid out with, and the widest word that did not fit.
    float sizeScale = 1;
    float widestWord = 0;
};

}  // namespace platform
