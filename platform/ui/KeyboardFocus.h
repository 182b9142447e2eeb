#pragma once

#include <vector>

#include "platform/core/Weak.h"

namespace platform {

class FocusScope;
class Selectable;

// How a control came to have the focus: the ring shows for the keyboard and the
// application's own choice, not for a press with the pointer (text fields show it always).
enum class FocusCause { Keyboard, Pointer, Program };

// The keyboard focus and the keys of each frame. It runs in the UI's input stage, after the
// pointer's events, and in this order:
// - the Back key (Escape) first closes an open dropdown list, which then consumes it, so no
//   screen or dialog goes back in the same frame;
// - each keyboard event goes to the focused control (Selectable::OnKey, OnTextInput,
//   OnComposition); what it acts on goes no further;
// - an unhandled Tab or Shift+Tab moves the focus through the current scope's controls in
//   reading order (top to bottom, left to right; a scroll view's content as one block where
//   the view stands), wrapping around; a control inside a scroll view is scrolled into view;
// - an unhandled Enter presses the current scope's primary button (FocusScope).
// Controls in the order are active, interactable, focusable and on the canvas (or in a
// scroll view). A focused control that stops being any of these loses the focus.
class KeyboardFocus {
public:
    static KeyboardFocus& Instance();

    Selectable* Focused() const { return focused.Get(); }
    // Moves the focus (null: nowhere). The control that had it is told first.
    void SetFocus(Selectable* control, FocusCause cause);
    void Clear() { SetFocus(nullptr, FocusCause::Program); }
    // The control the focus ring is drawn around, if any.
    Selectable* RingTarget() const;

    // The controls Tab visits now, in order.
    std::vector<Selectable*> TabOrder() const;
    // Tab (forwards) or Shift+Tab; false when there is nothing to move to.
    bool MoveFocus(bool backwards);
    // The scope whose primary button Enter presses, if any.
    FocusScope* CurrentScope() const;

    // The frame's keyboard routing (registered with the engine by UiSystem).
    void Process();
    void Reset();

    // Kept up to date by FocusScope.
    void ScopeShown(FocusScope& scope);
    void ScopeHidden(FocusScope& scope);
    // A control was shown: a scope waiting to focus it does so now.
    void ControlShown(Selectable& control);

private:
    FocusScope* Trap() const;
    void TryFocusOnShow(FocusScope& scope);

    Weak<Selectable> focused;
    bool ringVisible = false;
    std::vector<Weak<FocusScope>> scopes;  // shown ones, in the order they were shown
};

}  // namespace platform
