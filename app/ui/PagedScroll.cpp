/*
 * Detects the end of a paged list and resets its scroll position, tolerating references that are
 * no longer set.
 */
#include "ui/PagedScroll.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace PagedScroll {

bool AtEnd(const platform::Weak<platform::ScrollRect>& scrollRect) {
    const platform::ScrollRect* scroll = scrollRect.Get();
    // The small tolerance accepts a near miss: 0.005 counts as the end, 0.01 does not.
    return scroll != nullptr && scroll->VerticalNormalizedPosition() < 0.01f;
}

void Rewind(const platform::Weak<platform::ScrollRect>& scrollRect,
            const platform::Weak<platform::RectTransform>& scrolledObj) {
    if (platform::RectTransform* content = scrolledObj.Get()) {
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    // Stops leftover motion, which could otherwise carry the content away from the top again.
    if (platform::ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
    }
}

}  // namespace PagedScroll
