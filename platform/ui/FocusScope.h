#pragma once

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {

class Button;
class Selectable;

// A screen's or a dialog's keyboard arrangement, put on its root object:
// - `focusOnShow`: the control that takes the keyboard focus each time the scope is shown
//   (a screen whose main job is one field: the code, the promo code, a search);
// - `primaryButton`: what Enter presses when no focused control acted on Enter (the SMS
//   request, a form's submit, a dialog's only button); pressed only while it is active and
//   interactable, so a disabled submit stays disabled for the keyboard too;
// - `keepsFocusInside`: while shown, Tab moves only among the scope's own controls and the
//   focus cannot be outside it (the modal host sets it on the dialog's root). When it hides,
//   the control that had the focus before it showed gets it back, or, when none had, the
//   focusOnShow control of the scope current then (a screen shown behind the dialog).
// Scopes nest: the current scope is the innermost one around the focused control, or the
// most recently shown one when nothing has focus, always inside the innermost modal one.
class FocusScope : public Component {
public:
    std::string TypeName() const override { return "FocusScope"; }
    void OnShown() override;
    void OnHidden() override;

    Weak<Selectable> focusOnShow;
    Weak<Button> primaryButton;
    bool keepsFocusInside = false;

    // Whether `object` is this scope's object or lies under it.
    bool Contains(const Object& object) const;
    // Set by KeyboardFocus for a modal scope: the focus to give back when it hides.
    Weak<Selectable> focusBefore;
    // Set by KeyboardFocus while focusOnShow could not take the focus yet.
    int focusRetriesLeft = 0;
};

}  // namespace platform
