#pragma once

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// A control that can be made non-interactable; its target graphic dims while it is.
class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic tinted by the control's state (usually its background image).
    Weak<Graphic> targetGraphic;
    bool IsInteractable() const;
};

}  // namespace platform
