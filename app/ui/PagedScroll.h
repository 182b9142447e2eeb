#pragma once

#include "platform/core/Weak.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

// What a list screen's scroll view does for its paged list.
namespace PagedScroll {

// The view is scrolled to the end of its content, where the next page is asked for.
bool AtEnd(const platform::Weak<platform::ScrollRect>& scrollRect);
// Back at the top and still, as a hidden screen is shown next time.
void Rewind(const platform::Weak<platform::ScrollRect>& scrollRect,
            const platform::Weak<platform::RectTransform>& scrolledObj);

}  // namespace PagedScroll
