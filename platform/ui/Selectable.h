#pragma once

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// A control that can be made non-interactable; its target graphic dims while it is.
// Subclasses that override OnCreated or OnFrame call Selectable's.
class Selectable : public Component {
public:
    Selectable() { DeclareHooks(Hooks::Created | Hooks::Frame); }
    static constexpr Color kDisabledTint{200, 200, 200, 128};

    bool interactable = true;
    // The graphic tinted by the control's state (usually its background image).
    Weak<Graphic> targetGraphic;
    bool IsInteractable() const;
    // What the target graphic's colour is multiplied by in the current state.
    Color StateTint() const;
    // Makes the target graphic follow this control's state (called on creation, every
    // frame and by the drawing walk, so a graphic assigned later is picked up too).
    void ClaimTargetGraphic();

protected:
    void OnCreated() override;
    // Claims the target graphic, which may have been assigned after creation.
    void OnFrame() override;
};

}  // namespace platform
