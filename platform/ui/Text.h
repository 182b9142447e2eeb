#pragma once

#include <string>

#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace platform {

// Rich text (<b>, <i>, <color=#RRGGBB>, <size=N>, <sprite index=N>) with word wrap,
// alignment, line spacing and a font style. HTML character references show decoded.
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

    float fontSize = 16;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;

private:
    std::string text;
};

}  // namespace platform
