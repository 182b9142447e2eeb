/*
 * Lays out styled spans in a box in two stages. Spans are first split into words and spaces, and
 * each word goes onto the last line or a new one by its measured width; the finished lines then
 * become runs placed by baseline and alignment. The word being built, the spaces before it, the
 * lines and the size scale are members shared by these steps, so one object can do only one layout
 * at a time. Shrinking repeats the whole process at a smaller scale.
 */
#include "platform/render/TextLayouter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"

namespace platform {

namespace {

// Widths measured piecewise and as whole runs differ by kerning; this keeps a word that
// exactly fits from wrapping because of rounding.
constexpr float kFitTolerance = 0.01f;

// Span flags only add to the base: Bold with an italic span gives BoldItalic.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    bool isBold = bold || base == FontStyle::Bold || base == FontStyle::BoldItalic;
    bool isItalic = italic || base == FontStyle::Italic || base == FontStyle::BoldItalic;
    if (isBold && isItalic) {
        return FontStyle::BoldItalic;
    }
    return isBold ? FontStyle::Bold : isItalic ? FontStyle::Italic : FontStyle::Normal;
}

int MeasurePixelSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize * TextLayouter::kMeasureScale)));
}

// Skips UTF-8 continuation bytes, so a two-byte letter at 0 gives 2 and cuts never fall inside a
// code point. From the end of the text it gives size + 1.
std::size_t NextCodePoint(const std::string& text, std::size_t i) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        ++i;
    }
    return i;
}

}  // namespace

TextLayouter::Metrics TextLayouter::FontMetrics(FontStyle style, float fontSize) {
    int pixels = MeasurePixelSize(fontSize);
    TTF_Font* font = FontLibrary::Instance().Get(style, pixels);
    // Without a font the layout goes on with estimated proportions: size 10 gives an ascent of
    // 10.7 and a descent of 3.
    if (font == nullptr) {
        return {fontSize * 1.07f, fontSize * 0.3f};
    }
    float unit = fontSize / static_cast<float>(pixels);
    return {static_cast<float>(TTF_FontAscent(font)) * unit,
            static_cast<float>(-TTF_FontDescent(font)) * unit};
}

float TextLayouter::TextWidth(const std::string& text, FontStyle style, float fontSize) {
    if (text.empty()) {
        return 0;
    }
    int pixels = MeasurePixelSize(fontSize);
    TTF_Font* font = FontLibrary::Instance().Get(style, pixels);
    int width = 0;
    int height = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return static_cast<float>(text.size()) * fontSize * 0.5f;
    }
    return static_cast<float>(width) * fontSize / static_cast<float>(pixels);
}

TextLayouter::Piece TextLayouter::MakePiece(const RichTextSpan& span) const {
    Piece piece;
    piece.style = Combine(settings.style, span.bold, span.italic);
    // The shrink scale applies to explicit sizes too, so mixed sizes keep their proportions; a
    // size of zero or less falls back to the default.
    piece.fontSize = (span.hasSize && span.size > 0 ? span.size : settings.fontSize) * sizeScale;
    piece.hasColor = span.hasColor;
    piece.color = span.color;
    return piece;
}

TextLayout TextLayouter::Layout(const std::vector<RichTextSpan>& spans) {
    sizeScale = 1;
    TextLayout layout = LayoutOnce(spans);
    bool shrinks =
        settings.overflow == WordOverflow::Shrink && settings.wrap && settings.boxWidth > 0;
    // Measured widths do not scale exactly with the size (hinting), so a few tries may be
    // needed before the widest word fits.
    for (int attempt = 0; shrinks && widestWord > 0 && attempt < 4; ++attempt) {
        if (sizeScale <= kMinimumShrink) {
            break;
        }
        // The widest word was measured at the current scale, so the correction multiplies that
        // scale. A word of 150 in a box of 100 gives 100 / 150 * 0.995, about 0.663.
        float fit = settings.boxWidth / widestWord * 0.995f;
        sizeScale = std::max(kMinimumShrink, sizeScale * fit);
        layout = LayoutOnce(spans);
    }
    return layout;
}

TextLayout TextLayouter::LayoutOnce(const std::vector<RichTextSpan>& spans) {
    widestWord = 0;
    // One line exists from the start, so lines.back() is valid throughout and empty text still
    // takes the height of one line.
    lines.assign(1, Line{});
    pendingSpaces.clear();
    word.clear();
    for (const RichTextSpan& span : spans) {
        // The current word carries over from span to span, so a style change inside a word is no
        // place to wrap.
        AddSpan(span);
    }
    // No separator follows the last word, so it is placed here. Spaces with no word after them are
    // never added to a line.
    PlaceWord(word);
    TextLayout layout;
    FinishLines(layout);
    return layout;
}

void TextLayouter::AddSpan(const RichTextSpan& span) {
    Piece style = MakePiece(span);
    if (span.spriteIndex >= 0) {
        // A sprite joins the current word and wraps with the letters touching it. Its width is set
        // here because PlaceWord() measures only text.
        Piece sprite = style;
        sprite.spriteIndex = span.spriteIndex;
        sprite.width = sprite.fontSize;
        word.push_back(sprite);
        return;
    }
    auto appendTo = [&](std::vector<Piece>& pieces, const std::string& bytes, bool space) {
        if (!pieces.empty() && pieces.back().spriteIndex < 0 && pieces.back().space == space &&
            pieces.back().style == style.style && pieces.back().fontSize == style.fontSize &&
            pieces.back().hasColor == style.hasColor && pieces.back().color == style.color) {
            pieces.back().text += bytes;
            return;
        }
        Piece piece = style;
        piece.text = bytes;
        piece.space = space;
        pieces.push_back(std::move(piece));
    };
    const std::string& text = span.text;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            PlaceWord(word);
            pendingSpaces.clear();
            NewLine();
            ++i;
        } else if (c == '\r') {
            // Dropping it makes "\r\n" a single line break.
            ++i;
        } else if (c == ' ' || c == '\t') {
            PlaceWord(word);
            // Spaces wait until a word follows, since only then is it known whether they stay in
            // the line or vanish at a wrap.
            appendTo(pendingSpaces, " ", true);
            ++i;
        } else {
            std::size_t next = NextCodePoint(text, i);
            appendTo(word, text.substr(i, next - i), false);
            i = next;
            // A line may break after a hyphen inside a word ("кто-то", "COVID-19").
            if (c == '-' && i < text.size() && text[i] != ' ' && text[i] != '\n') {
                // "COVID-" and "19" are placed separately with no space pending, and FinishLines()
                // joins them again if they share a line.
                PlaceWord(word);
            }
        }
    }
}

float TextLayouter::WordWidth(const std::vector<Piece>& pieces) const {
    float width = 0;
    for (const Piece& piece : pieces) {
        width += piece.width;
    }
    return width;
}

float TextLayouter::PendingSpaceWidth() const {
    return WordWidth(pendingSpaces);
}

void TextLayouter::NewLine() {
    lines.emplace_back();
}

// Puts a finished word on the last line, or on a new one when it does not fit there with its
// spaces, then empties it for the next word. In a box of 100, a line of 60, a space of 4 and a
// word of 40 make 104 and wrap; a word of 36 stays. An empty line is never left for a new one,
// which would have no more room.
void TextLayouter::PlaceWord(std::vector<Piece>& pieces) {
    if (pieces.empty()) {
        return;
    }
    for (Piece& piece : pieces) {
        if (piece.spriteIndex < 0) {
            piece.width = TextWidth(piece.text, piece.style, piece.fontSize);
        }
    }
    for (Piece& space : pendingSpaces) {
        space.width = TextWidth(space.text, space.style, space.fontSize);
    }
    float limit = settings.boxWidth + kFitTolerance;
    float wordWidth = WordWidth(pieces);
    if (settings.wrap && !lines.back().pieces.empty() &&
        lines.back().width + PendingSpaceWidth() + wordWidth > limit) {
        NewLine();
        // Spaces at a wrap belong to neither line.
        pendingSpaces.clear();
    }
    // Taken after the possible NewLine(), so it is the line that the spaces and the word go onto.
    Line& line = lines.back();
    float spaceWidth = PendingSpaceWidth();
    for (Piece& space : pendingSpaces) {
        line.pieces.push_back(std::move(space));
    }
    line.width += spaceWidth;
    pendingSpaces.clear();
    if (settings.wrap && line.width + wordWidth > limit) {
        if (line.pieces.empty()) {
            widestWord = std::max(widestWord, wordWidth);
        }
        if (settings.overflow == WordOverflow::Ellipsis) {
            EllipsizeWord(pieces);
        } else {
            // Shrink comes here too, so a word still too wide at the smallest scale is cut rather
            // than left sticking out.
            BreakWord(pieces);
        }
    } else {
        for (Piece& piece : pieces) {
            line.pieces.push_back(std::move(piece));
        }
        line.width += wordWidth;
    }
    pieces.clear();
}

// A word wider than the box ends where the line does, with an ellipsis; the rest is not shown.
void TextLayouter::EllipsizeWord(std::vector<Piece>& pieces) {
    static const std::string kEllipsis = "\u2026";
    float limit = settings.boxWidth + kFitTolerance;
    Line& line = lines.back();
    for (Piece& piece : pieces) {
        float ellipsis = TextWidth(kEllipsis, piece.style, piece.fontSize);
        // Room for the ellipsis is kept even after a piece that fits, since the next may be cut.
        // With a limit of 100 and an ellipsis of 10, pieces of 50 and 70 leave the first whole and
        // cut the second to at most 50, ellipsis included.
        if (line.width + piece.width + ellipsis <= limit) {
            line.width += piece.width;
            line.pieces.push_back(std::move(piece));
            continue;
        }
        Piece last = piece;
        last.spriteIndex = -1;
        last.text.clear();
        if (piece.spriteIndex < 0) {
            // The longest start of the piece that fits with the ellipsis after it.
            std::size_t fits = 0;
            for (std::size_t i = NextCodePoint(piece.text, 0); i <= piece.text.size();
                 i = NextCodePoint(piece.text, i)) {
                float width =
                    TextWidth(piece.text.substr(0, i) + kEllipsis, piece.style, piece.fontSize);
                if (line.width + width > limit) {
                    break;
                }
                fits = i;
                if (i == piece.text.size()) {
                    break;
                }
            }
            // With no room for a single letter, fits is 0 and the ellipsis stands alone.
            last.text = piece.text.substr(0, fits);
        }
        last.text += kEllipsis;
        last.width = TextWidth(last.text, last.style, last.fontSize);
        line.width += last.width;
        line.pieces.push_back(std::move(last));
        return;
    }
}

// A word wider than the box (a long link or e-mail address) is cut between characters.
void TextLayouter::BreakWord(std::vector<Piece>& pieces) {
    float limit = settings.boxWidth + kFitTolerance;
    for (Piece& piece : pieces) {
        if (piece.spriteIndex >= 0) {
            if (!lines.back().pieces.empty() && lines.back().width + piece.width > limit) {
                NewLine();
            }
            lines.back().width += piece.width;
            lines.back().pieces.push_back(piece);
            continue;
        }
        std::string rest = piece.text;
        while (!rest.empty()) {
            Line* line = &lines.back();
            float room = limit - line->width;
            // Longest prefix that fits, by binary search over code point boundaries.
            std::vector<std::size_t> bounds;
            for (std::size_t i = NextCodePoint(rest, 0); i <= rest.size();
                 i = NextCodePoint(rest, i)) {
                bounds.push_back(i);
                if (i == rest.size()) {
                    break;
                }
            }
            // The first `low` prefixes fit and those from `high` on do not, which relies on width
            // growing with length. If 3 of 5 one-byte letters fit, the pair goes 0,5 then 3,5 then
            // 3,4 then 3,3, and bounds[2] takes 3 bytes.
            std::size_t low = 0;
            std::size_t high = bounds.size();
            while (low < high) {
                std::size_t mid = (low + high) / 2;
                if (TextWidth(rest.substr(0, bounds[mid]), piece.style, piece.fontSize) <= room) {
                    low = mid + 1;
                } else {
                    high = mid;
                }
            }
            std::size_t take = low == 0 ? 0 : bounds[low - 1];
            // Not even one code point fits. A line that holds something is left for a fresh one;
            // an empty line takes one code point regardless, so the text shrinks and the loop
            // ends.
            if (take == 0) {
                if (!line->pieces.empty()) {
                    NewLine();
                    continue;
                }
                take = bounds.front();
            }
            Piece part = piece;
            part.text = rest.substr(0, take);
            part.width = TextWidth(part.text, part.style, part.fontSize);
            line->width += part.width;
            line->pieces.push_back(std::move(part));
            rest.erase(0, take);
            // The last part leaves its line open, so the pieces and words that follow continue
            // after it.
            if (!rest.empty()) {
                NewLine();
            }
        }
    }
}

void TextLayouter::FinishLines(TextLayout& layout) {
    Metrics base = FontMetrics(settings.style, settings.fontSize * sizeScale);
    struct Placed {
        std::vector<TextRun> runs;
        float width = 0;
        float ascent = 0;
        float descent = 0;
    };
    std::vector<Placed> placed;
    placed.reserve(lines.size());
    for (Line& line : lines) {
        Placed out;
        // Neighbouring pieces of one style become one run, measured whole for kerning.
        for (Piece& piece : line.pieces) {
            // The space flag is not compared, so words merge with the spaces between them.
            bool merge = !out.runs.empty() && piece.spriteIndex < 0 &&
                         out.runs.back().spriteIndex < 0 && out.runs.back().style == piece.style &&
                         out.runs.back().fontSize == piece.fontSize &&
                         out.runs.back().hasColor == piece.hasColor &&
                         out.runs.back().color == piece.color;
            if (merge) {
                out.runs.back().text += piece.text;
                continue;
            }
            TextRun run;
            run.text = std::move(piece.text);
            run.spriteIndex = piece.spriteIndex;
            run.fontSize = piece.fontSize;
            run.style = piece.style;
            run.hasColor = piece.hasColor;
            run.color = piece.color;
            out.runs.push_back(std::move(run));
        }
        for (TextRun& run : out.runs) {
            Metrics m = FontMetrics(run.style, run.fontSize);
            run.width =
                run.spriteIndex >= 0 ? run.fontSize : TextWidth(run.text, run.style, run.fontSize);
            run.height = run.spriteIndex >= 0 ? run.fontSize : m.Height();
            out.ascent = std::max(out.ascent, m.ascent);
            out.descent = std::max(out.descent, m.descent);
        }
        if (out.runs.empty()) {
            out.ascent = base.ascent;
            out.descent = base.descent;
        }
        float x = 0;
        for (TextRun& run : out.runs) {
            Metrics m = FontMetrics(run.style, run.fontSize);
            // Runs of a line share one baseline: with ascents of 20 and 10, the smaller run starts
            // 10 below the top.
            float top = out.ascent - m.ascent;
            if (run.spriteIndex >= 0) {
                // Centres the sprite on its font's height: a height of 14 and a size of 10 move it
                // down by 2.
                top += (m.Height() - run.fontSize) / 2;
            }
            run.position = {x, top};
            x += run.width;
        }
        out.width = x;
        placed.push_back(std::move(out));
    }

    float horizontal = 0;
    float vertical = 0;
    // The two switches turn the alignment into the share of spare room put before the text: none,
    // half or all.
    switch (settings.alignment) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            horizontal = 0;
            break;
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            horizontal = 0.5f;
            break;
        default:
            horizontal = 1;
            break;
    }
    switch (settings.alignment) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            vertical = 0;
            break;
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            vertical = 0.5f;
            break;
        default:
            vertical = 1;
            break;
    }

    float total = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        float height = placed[i].ascent + placed[i].descent;
        // The last line adds no spacing after it: two lines of 20 with a spacing of 1.5 make 50.
        total += i + 1 < placed.size() ? height * settings.lineSpacing : height;
    }
    // Negative when the text is taller than the box: 120 centred in 100 starts at -10 and sticks
    // out equally at both ends.
    float y = (settings.boxHeight - total) * vertical;
    for (Placed& line : placed) {
        float x = (settings.boxWidth - line.width) * horizontal;
        for (TextRun& run : line.runs) {
            run.position = run.position + Vec2{x, y};
            layout.runs.push_back(std::move(run));
        }
        layout.width = std::max(layout.width, line.width);
        y += (line.ascent + line.descent) * settings.lineSpacing;
    }
    layout.height = total;
    layout.lineCount = static_cast<int>(placed.size());
}

}  // namespace platform
