/*
 * Has the object's rectangle look up its linked components again.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Mask::OnCreated() {
    RectTransform::RefreshLinksOf(GetObject());
}

}  // namespace platform
