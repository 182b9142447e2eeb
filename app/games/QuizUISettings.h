#pragma once

#include "platform/core/Weak.h"

namespace platform {
class RectTransform;
}  // namespace platform
class ColumnGrid;

// Where the quiz's blocks sit on tall screens (a safe area more than 1.9 times as high as it
// is wide) and on the others. Positions count upwards from the edge a block is anchored to:
// the buttons and the answers to the bottom, the header row and the question to the top
// (negative: downwards).
class QuizUISettings {
public:
    static constexpr float kTallRatio = 1.9f;

    struct Preset {
        float buttonContainer;
        float headButtonsContainer;
        float textContainer;
        float answersContainer;
        float answersSpacing;
        // Kept free under the question.
        float questionMargin;
    };
    static constexpr Preset kTall{20, -18, -80, 90, 20, -15};
    static constexpr Preset kShort{10, -8, -60, 80, 5, -5};

    // The preset the safe area calls for.
    void Start();
    void Set18();
    void Set16();
    // The height left to the question between its top and the answers' top.
    float GetQuestionHeight() const;
    static bool IsTall();

    platform::Weak<ColumnGrid> answersGrid;
    platform::Weak<platform::RectTransform> textContainer;
    platform::Weak<platform::RectTransform> answersContainer;
    platform::Weak<platform::RectTransform> headButtonsContainer;
    platform::Weak<platform::RectTransform> buttonContainer;

    // A block's vertical position as the presets count it: upwards from its parent's top,
    // to the block's pivot.
    static float LocalVerticalPosition(const platform::RectTransform& rect);

private:
    void Apply(const Preset& preset);
};
