/*
 * Shows progress as the part of the track that the fill spans, by moving the fill's right anchor,
 * a fraction of the parent's width. The setters store their value before they look for the
 * element, so the getters answer even without one.
 */
#include "content/MyProgressBar.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void MyProgressBar::OnCreated() {
    FindParts();
}

void MyProgressBar::FindParts() {
    if (platform::Object* fill = progressBar.Get()) {
        progressBarRect = fill->GetComponent<platform::RectTransform>();
        progressBarImage = fill->GetComponent<platform::Image>();
    }
}

void MyProgressBar::Init(float progressValue, float maxValueValue, const std::string& textValue) {
    if (!progressBarRect || !progressBarImage) {
        FindParts();
    }
    SetBackgroundColor(kBackgroundColor);
    SetProgressColor(kProgressColor);
    // The maximum goes first because SetProgress clamps against it: with the initial maximum of 0,
    // a progress of 3 would become 0.
    maxValue = maxValueValue;
    SetProgress(progressValue);
    SetText(textValue);
}

void MyProgressBar::SetProgress(float value) {
    // A negative maximum counts as 0, as std::clamp needs its bounds in order. With a maximum of
    // 8, 10 is cut to 8 and 2 gives a share of 0.25.
    progress = std::clamp(value, 0.0f, std::max(maxValue, 0.0f));
    const float share = maxValue > 0 ? progress / maxValue : 0.0f;
    if (platform::RectTransform* fill = progressBarRect.Get()) {
        fill->SetAnchorMax({share, fill->AnchorMax().y});
    }
}

void MyProgressBar::SetBackgroundColor(platform::Color value) {
    backgroundColor = value;
    if (platform::Image* image = backgroundImage.Get()) {
        image->color = value;
    }
}

void MyProgressBar::SetProgressColor(platform::Color value) {
    progressColor = value;
    if (platform::Image* image = progressBarImage.Get()) {
        image->color = value;
    }
}

void MyProgressBar::SetText(const std::string& value) {
    text = value;
    if (platform::Text* label = progressText.Get()) {
        label->SetText(value);
    }
}
