#pragma once

#include "platform/core/Weak.h"

namespace platform {
class HorizontalLayoutGroup;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace platform

// The word grid's spacings for tall screens (a safe area more than 1.9 times as high as it is
// wide) and for the others.
class BaldaUISettings {
public:
    static constexpr float kTallRatio = 1.9f;

    struct Preset {
        float spacing;
        float headBottom;
        float questionTop;
        float questionBottom;
        // Added to the goal text's lines, in hundredths of its font size.
        float lineSpacing;
        float alertHeight;
    };
    static constexpr Preset kTall{20, 0, 0, 10, 22, 32};
    static constexpr Preset kShort{10, 0, 0, 5, -22, 26};

    // The preset the safe area calls for.
    void Start();
    void Set18();
    void Set16();
    // Whether the platform's safe area is a tall screen's.
    static bool IsTall();

    platform::Weak<platform::VerticalLayoutGroup> layoutGroup;
    platform::Weak<platform::RectTransform> alertRect;
    platform::Weak<platform::VerticalLayoutGroup> questionLayout;
    platform::Weak<platform::HorizontalLayoutGroup> headLayout;
    platform::Weak<platform::Text> questionText;

private:
    void Apply(const Preset& preset);
};
