/*
 * Finds the layout components of an object, or adds them, so that callers can set sizes without
 * checking what is already there.
 */
#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

// Small helpers the screen layouts share.
namespace LayoutTools {

inline platform::RectTransform& Rect(platform::Object& object) {
    auto* rect = object.GetComponent<platform::RectTransform>();
    // A missing rect is added, so the reference always refers to a real component, but merely
    // asking can change the object.
    return rect != nullptr ? *rect : object.AddComponent<platform::RectTransform>();
}

inline platform::RectTransform& Rect(platform::Component& component) {
    return Rect(component.GetObject());
}

// Gives an object a fixed height inside a vertical layout group.
inline void PreferHeight(platform::Object& object, float height) {
    auto* element = object.GetComponent<platform::LayoutElement>();
    if (element == nullptr) {
        element = &object.AddComponent<platform::LayoutElement>();
    }
    element->preferredHeight = height;
    // The minimum equals the preferred height, so a layout group that honours minimums does not
    // squeeze the object.
    element->minHeight = height;
    Rect(object).SetHeight(height);
}

inline void PreferHeight(platform::Component& component, float height) {
    PreferHeight(component.GetObject(), height);
}

}  // namespace LayoutTools
