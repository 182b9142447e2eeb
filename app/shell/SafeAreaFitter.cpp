/*
 * Converts the safe area from pixels into anchors, once, and does nothing on an object without a
 * rectangle.
 */
#include "shell/SafeAreaFitter.h"

#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

void SafeAreaFitter::OnCreated() {
    auto* rect = GetObject().GetComponent<platform::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    platform::Rect area = platform::Screen::SafeArea();
    auto w = static_cast<float>(platform::Screen::Width());
    auto h = static_cast<float>(platform::Screen::Height());
    // Our rectangles run from the top left, as the safe area does.
    rect->SetAnchorMin({area.x / w, area.y / h});
    // On a screen 2000 high, an area from 100 with height 1800 gives vertical anchors 0.05 and
    // 0.95.
    rect->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}
