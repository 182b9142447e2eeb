#include "games/BaldaUISettings.h"

#include "platform/core/Screen.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/Parts.h"

bool BaldaUISettings::IsTall() {
    const platform::Rect area = platform::Screen::SafeArea();
    return area.width > 0 && area.height / area.width > kTallRatio;
}

void BaldaUISettings::Start() {
    if (IsTall()) {
        Set18();
    } else {
        Set16();
    }
}

void BaldaUISettings::Set18() {
    Apply(kTall);
}

void BaldaUISettings::Set16() {
    Apply(kShort);
}

void BaldaUISettings::Apply(const Preset& preset) {
    if (platform::VerticalLayoutGroup* group = layoutGroup.Get()) {
        group->SetSpacing(preset.spacing);
    }
    if (platform::HorizontalLayoutGroup* head = headLayout.Get()) {
        platform::Insets padding = head->Padding();
        padding.bottom = preset.headBottom;
        head->SetPadding(padding);
    }
    if (platform::VerticalLayoutGroup* question = questionLayout.Get()) {
        platform::Insets padding = question->Padding();
        padding.top = preset.questionTop;
        padding.bottom = preset.questionBottom;
        question->SetPadding(padding);
    }
    if (platform::Text* text = questionText.Get()) {
        text->SetLineSpacing(1 + preset.lineSpacing / 100);
    }
    if (platform::RectTransform* rect = alertRect.Get()) {
        Parts::FixHeight(*rect, preset.alertHeight);
    }
}
