#pragma once

#include <cstdint>
#include <string>

#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace platform {

// Rich text (<b>, <i>, <color=#RRGGBB>, <size=N>, <sprite index=N>) with word wrap,
// alignment, line spacing and a font style. HTML character references show decoded.
// Wrapping breaks lines between words; a word wider than the line alone is cut, or with
// `wordOverflow` the label shrinks to fit it or ends it with an ellipsis (titles of tiles,
// where «Жаропонижающие» must not become «Жаропонижающи / е»).
// Layouts are cached: a frame that changes nothing lays nothing out again.
class Text : public Graphic {
public:
    std::string TypeName() const override { return "Text"; }
    void Draw(DrawContext& context) override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    // What a reader sees: tags removed, references decoded.
    std::string VisibleText() const;
    // Height the text needs at the rectangle's current width (for layout and fitting).
    float PreferredHeight() const;
    float PreferredWidth() const;
    // Height the text needs at a given width (the layout pass knows the width already).
    float PreferredHeightAt(float width) const;

    float FontSize() const { return fontSize; }
    FontStyle GetFontStyle() const { return fontStyle; }
    bool Wraps() const { return wrap; }
    bool IsRichText() const { return richText; }
    float LineSpacing() const { return lineSpacing; }
    WordOverflow GetWordOverflow() const { return wordOverflow; }
    // What the text's size depends on changes through these, which lay it out again.
    void SetFontSize(float value);
    void SetFontStyle(FontStyle value);
    void SetWrap(bool value);
    void SetRichText(bool value);
    void SetLineSpacing(float value);
    void SetWordOverflow(WordOverflow value);

    // Where the lines sit in the rectangle (drawing only).
    TextAlignment alignment = TextAlignment::UpperLeft;

private:
    float fontSize = 16;
    FontStyle fontStyle = FontStyle::Normal;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    WordOverflow wordOverflow = WordOverflow::Break;

    struct LayoutKey {
        std::uint64_t version = 0;
        float fontSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::UpperLeft;
        bool wrap = false;
        bool richText = false;
        float lineSpacing = 0;
        WordOverflow overflow = WordOverflow::Break;
        float width = 0;
        float height = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey KeyFor(float size, bool wrapLines, float width, float height) const;
    TextLayout LayoutFor(const LayoutKey& key) const;
    template <class T>
    void Assign(T& field, T value) {
        if (field != value) {
            field = value;
            SizeInputsChanged();
        }
    }
    void SizeInputsChanged();

    std::string text;
    std::uint64_t version = 1;
    mutable LayoutKey drawKey;
    mutable TextLayout drawLayout;
    mutable LayoutKey heightKey;
    mutable float heightValue = 0;
    mutable LayoutKey widthKey;
    mutable float widthValue = 0;
};

}  // namespace platform
