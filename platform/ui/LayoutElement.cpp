/*
 * Refreshes the object's links on creation, so layout passes can find this element.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void LayoutElement::OnCreated() {
    RectTransform::RefreshLinksOf(GetObject());
}

}  // namespace platform
