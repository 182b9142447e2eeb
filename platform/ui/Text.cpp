/*
 * Measures and draws a label through three cached results: the drawn layout, the preferred height
 * and the preferred width. Each is stored beside a LayoutKey of the inputs it was made from, and a
 * call that builds an equal key reuses it. Setters that affect the size also tell RectTransform
 * that a layout input changed.
 */
#include "platform/ui/Text.h"

#include "platform/render/DrawContext.h"
#include "platform/render/Fonts.h"
#include "platform/render/RichText.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Text::SetText(std::string value) {
    if (value == text) {
        return;
    }
    text = std::move(value);
    // Keys carry this counter in place of the text. It starts at 1, so a default key, with version
    // 0, matches nothing and the first use lays out.
    ++version;
    SizeInputsChanged();
}

void Text::SizeInputsChanged() {
    if (!IsDestroyed()) {
        RectTransform::LayoutInputChanged(GetObject());
    }
}

void Text::SetFontSize(float value) {
    Assign(fontSize, value);
}
void Text::SetFontStyle(FontStyle value) {
    Assign(fontStyle, value);
}
void Text::SetWrap(bool value) {
    Assign(wrap, value);
}
void Text::SetRichText(bool value) {
    Assign(richText, value);
}
void Text::SetLineSpacing(float value) {
    Assign(lineSpacing, value);
}
void Text::SetWordOverflow(WordOverflow value) {
    Assign(wordOverflow, value);
}

std::string Text::VisibleText() const {
    return richText ? RichText::StripTags(text) : text;
}

Text::LayoutKey Text::KeyFor(float size, bool wrapLines, float width, float height) const {
    return {version,  size,        fontStyle,    alignment, wrapLines,
            richText, lineSpacing, wordOverflow, width,     height};
}

TextLayout Text::LayoutFor(const LayoutKey& key) const {
    return Fonts::Instance().Layout(text, key.richText, key.fontSize, key.style, key.alignment,
                                    key.wrap, key.lineSpacing, key.width, key.height, key.overflow);
}

void Text::Draw(DrawContext& context) {
    RectTransform* rt = Rect();
    Color c = DrawColor();
    // The focused field's selection goes under its text, its caret over it.
    InputField* field = InputField::Focused();
    bool edited = field != nullptr && field->textComponent.Get() == this;
    if (edited) {
        field->DrawSelection(context);
    }
    if (rt != nullptr && c.a != 0 && !text.empty()) {
        RectTransform::Frame frame = rt->WorldFrame();
        // Qualified because Rect alone names the member function called above.
        platform::Rect r = frame.ToRect();
        // Scaled rectangles draw their text scaled: laid out at the drawn size.
        LayoutKey key = KeyFor(fontSize * frame.scale.y, wrap, r.width, r.height);
        // A font size of 16 at a vertical scale of 1.5 gives a key size of 24, so a change of
        // scale lays the text out anew.
        if (!(key == drawKey)) {
            drawLayout = LayoutFor(key);
            drawKey = key;
        }
        context.DrawText(drawLayout, {r.x, r.y}, c);
    }
    // Kept outside the test above, so an empty field still shows its caret.
    if (edited) {
        field->DrawCaret(context);
    }
}

float Text::PreferredHeightAt(float width) const {
    // Measured at the unscaled font size, unlike Draw; a separate key keeps measuring from
    // displacing the drawn layout.
    LayoutKey key = KeyFor(fontSize, wrap, width, 0);
    if (!(key == heightKey)) {
        heightValue = LayoutFor(key).height;
        heightKey = key;
    }
    return heightValue;
}

float Text::PreferredHeight() const {
    RectTransform* rt = Rect();
    return PreferredHeightAt(rt != nullptr ? rt->Size().x : 0);
}

float Text::PreferredWidth() const {
    // Wrapping is off, so the result does not depend on the rectangle's current width.
    LayoutKey key = KeyFor(fontSize, false, 0, 0);
    if (!(key == widthKey)) {
        widthValue = LayoutFor(key).width;
        widthKey = key;
    }
    return widthValue;
}

}  // namespace platform
