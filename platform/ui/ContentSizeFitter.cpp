/*
 * Keeps a fit mode for each axis and reports a layout change only when a mode really differs. Both
 * apply calls run the same immediate rebuild of the object, whichever axis they name.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ContentSizeFitter::Assign(FitMode& field, FitMode value) {
    if (field != value) {
        field = value;
        // A destroyed fitter still stores the mode but reports nothing.
        if (!IsDestroyed()) {
            RectTransform::LayoutInputChanged(GetObject());
        }
    }
}

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    Assign(horizontalFit, value);
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    Assign(verticalFit, value);
}

void ContentSizeFitter::SetLayoutVertical() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

void ContentSizeFitter::SetLayoutHorizontal() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

}  // namespace platform
