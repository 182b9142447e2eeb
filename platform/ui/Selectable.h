#pragma once

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// A control that can be made non-interactable; its target graphic dims while it is.
// Subclasses that override OnCreated call Selectable::OnCreated.
class Selectable : public Component {
public:
    static constexpr Color kDisabledTint{200, 200, 200, 128};

    void OnCreated() override;

    bool interactable = true;
    // The graphic tinted by the control's state (usually its background image).
    Weak<Graphic> targetGraphic;
    bool IsInteractable() const;
    // Sets the target graphic's tint from the current state (the drawing walk calls it
    // before the control's graphics are drawn, so a change shows in the same frame).
    void ApplyStateTint() const;
};

}  // namespace platform
