#include "platform/ui/Selectable.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Selectable::OnCreated() {
    ClaimTargetGraphic();
}

void Selectable::OnFrame() {
    ClaimTargetGraphic();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

Color Selectable::StateTint() const {
    return interactable ? Color{255, 255, 255, 255} : kDisabledTint;
}

void Selectable::ClaimTargetGraphic() {
    Graphic* g = targetGraphic.Get();
    if (g != nullptr && !g->tintedBy.Is(this)) {
        g->tintedBy = Weak<Selectable>(this);
    }
}

}  // namespace platform
