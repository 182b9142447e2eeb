#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ContentSizeFitter::OnCreated() {
    RectTransform::RefreshLinksOf(GetObject());
}

void ContentSizeFitter::SetLayoutVertical() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

void ContentSizeFitter::SetLayoutHorizontal() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

}  // namespace platform
