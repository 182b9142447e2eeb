/*
 * Passes a scope's showing and hiding on to KeyboardFocus, and tells whether an object belongs to
 * the scope by walking up its parents.
 */
#include "platform/ui/FocusScope.h"

#include "platform/core/Object.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Selectable.h"

namespace platform {

void FocusScope::OnShown() {
    KeyboardFocus::Instance().ScopeShown(*this);
}

void FocusScope::OnHidden() {
    KeyboardFocus::Instance().ScopeHidden(*this);
}

bool FocusScope::Contains(const Object& object) const {
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        if (o == &GetObject()) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
