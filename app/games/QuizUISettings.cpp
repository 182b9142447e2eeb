/*
 * Places the quiz's blocks by one of two presets and works out the height left to the question.
 * Start picks the preset by the safe area's shape, and Apply moves the blocks and resizes the
 * answers. GetQuestionHeight reads the blocks' current places, so a preset must be applied before
 * it.
 */
#include "games/QuizUISettings.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "ui/ColumnGrid.h"

namespace {

// The presets count upwards; the layout's positions run downwards.
void SetVertical(const platform::Weak<platform::RectTransform>& block, float upwards) {
    if (platform::RectTransform* rect = block.Get()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, -upwards});
    }
}

}  // namespace

bool QuizUISettings::IsTall() {
    const platform::Rect area = platform::Screen::SafeArea();
    // The width check avoids a division by zero. A 360 × 640 area gives 1.78 and is short; 390 ×
    // 844 gives 2.16 and is tall.
    return area.width > 0 && area.height / area.width > kTallRatio;
}

void QuizUISettings::Start() {
    if (IsTall()) {
        Set18();
    } else {
        Set16();
    }
}

void QuizUISettings::Set18() {
    Apply(kTall);
}

void QuizUISettings::Set16() {
    Apply(kShort);
}

void QuizUISettings::Apply(const Preset& preset) {
    SetVertical(buttonContainer, preset.buttonContainer);
    SetVertical(headButtonsContainer, preset.headButtonsContainer);
    SetVertical(textContainer, preset.textContainer);
    SetVertical(answersContainer, preset.answersContainer);
    if (ColumnGrid* grid = answersGrid.Get()) {
        grid->SetSpacing({grid->Spacing().x, preset.answersSpacing});
        // The answers' block is as high as its two rows.
        if (platform::RectTransform* answers = answersContainer.Get()) {
            answers->SetHeight(2 * grid->CellSize().y + grid->Spacing().y);
        }
    }
}

float QuizUISettings::LocalVerticalPosition(const platform::RectTransform& rect) {
    const platform::RectTransform* parent = rect.ParentRect();
    const float parentHeight = parent != nullptr ? parent->Size().y : 0;
    return -(rect.AnchorMin().y * parentHeight + rect.AnchoredPosition().y);
}

float QuizUISettings::GetQuestionHeight() const {
    const platform::RectTransform* answers = answersContainer.Get();
    const platform::RectTransform* text = textContainer.Get();
    if (answers == nullptr || text == nullptr) {
        return 0;
    }
    const float margin = IsTall() ? kTall.questionMargin : kShort.questionMargin;
    // With kShort in an area 512 high, the answers' bottom is at -432 and their top at -432 + 305
    // = -127; the question starts at -60, so it gets 127 - 60 - 5 = 62.
    return std::abs(LocalVerticalPosition(*answers) + answers->Size().y) -
           std::abs(LocalVerticalPosition(*text)) + margin;
}
