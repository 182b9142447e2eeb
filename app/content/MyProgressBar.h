#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "ui/Theme.h"

namespace platform {
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace platform

// A horizontal bar whose fill covers progress / maxValue of its width, with a caption.
class MyProgressBar : public platform::Component {
public:
    static constexpr platform::Color kBackgroundColor = Theme::kProgressTrack;
    static constexpr platform::Color kProgressColor = Theme::kProgressFill;

    std::string TypeName() const override { return "MyProgressBar"; }

    // Sets both colours again, then the maximum, the progress and the caption.
    void Init(float progressValue, float maxValueValue, const std::string& textValue);

    float Progress() const { return progress; }
    // Clamped to 0..maxValue; a maximum of 0 leaves the fill empty.
    void SetProgress(float value);
    platform::Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(platform::Color value);
    platform::Color ProgressColor() const { return progressColor; }
    void SetProgressColor(platform::Color value);
    const std::string& Text() const { return text; }
    void SetText(const std::string& value);

    // The bar's own element.
    platform::Weak<platform::Image> backgroundImage;
    // The fill element; its rectangle and image are taken from it at creation.
    platform::Weak<platform::Object> progressBar;
    platform::Weak<platform::RectTransform> progressBarRect;
    platform::Weak<platform::Image> progressBarImage;
    platform::Weak<platform::Text> progressText;
    float maxValue = 0;
    float progress = 0;
    platform::Color backgroundColor = kBackgroundColor;
    platform::Color progressColor = kProgressColor;
    std::string text;

protected:
    void OnCreated() override;

private:
    // The fill's parts, found again when Init runs before the bar was first shown.
    void FindParts();
};
