/*
 * Copies one corner radius to the images on the same object at each layout change, finding them on
 * the first pass.
 */
#include "data/RoundedImage.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

void RoundedImage::OnLayoutChanged() {
    Refresh();
}

void RoundedImage::SetupMaterial() {
    image = GetObject().GetComponent<platform::Image>();
    rawImage = GetObject().GetComponent<platform::RawImage>();
    // Set even when neither image was found, so Refresh does not search again.
    isSetup = true;
}

void RoundedImage::Refresh() {
    if (!isSetup) {
        SetupMaterial();
    }
    // Stays (0, 0) when the object has no RectTransform; the radius is applied regardless.
    platform::Vec2 size{0, 0};
    if (const auto* rect = GetObject().GetComponent<platform::RectTransform>()) {
        size = rect->Size();
    }
    widthHeightRadius = {size.x, size.y, radius, 0};
    if (platform::Image* target = image.Get()) {
        target->cornerRadius = radius;
    }
    if (platform::RawImage* target = rawImage.Get()) {
        target->cornerRadius = radius;
    }
}
