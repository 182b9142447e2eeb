#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Text;
}  // namespace platform

// Keeps a wrapped label within its rectangle: when the whole text would run past the
// rectangle's bottom (a long title over the progress bar under it), the label shows the
// words that fit and its last line ends with "…". The text set through it stays whole
// (FullText), so reading a title back gives the title, not what was shown of it.
// The fitting waits until the label is on the screen and is redone only when the text or
// the rectangle's size changed, so filling a long list costs no text layout.
// Set and read texts through HeldParts::SetText and TextOf, which know of it.
class TextClamp : public platform::Component {
public:
    TextClamp() {
        DeclareHooks(platform::Hooks::Created | platform::Hooks::Frame |
                     platform::Hooks::LayoutChanged);
    }
    std::string TypeName() const override { return "TextClamp"; }

    void SetText(std::string value);
    const std::string& FullText() const { return full; }
    // Whether the label shows less than its whole text.
    bool Clamped() const { return clamped; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnLayoutChanged() override;

private:
    void Fit(platform::Text& label, platform::Vec2 box);

    std::string full;
    bool hasFull = false;
    bool dirty = true;
    bool clamped = false;
};
