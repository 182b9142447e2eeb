#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

struct KeyPress;

// A control the user operates: it can be made non-interactable (its target graphic dims),
// it shows the pointer hovering over it and pressing it (a tint step of the target
// graphic's own colour), and it can hold the keyboard focus (KeyboardFocus), which sends it
// the keys of each frame before anything else sees them.
// Subclasses that override OnCreated, OnFrame, OnShown or OnHidden call Selectable's.
class Selectable : public Component {
public:
    Selectable() { DeclareHooks(Hooks::Created | Hooks::Frame); }
    static constexpr Color kDisabledTint{200, 200, 200, 128};

    bool interactable = true;
    // Whether Tab reaches it and a press on it takes the keyboard focus. Popup rows and
    // blockers that only close something are not.
    bool focusable = true;
    // Whether the hand cursor shows over it (not over a blocker that only catches presses).
    bool clickCursor = true;
    // The graphic tinted by the control's state (usually its background image).
    Weak<Graphic> targetGraphic;
    bool IsInteractable() const;
    // The target graphic's colour as drawn in the current state: dimmed while not
    // interactable; darker (light colours) or lighter (dark ones) while hovered, more so
    // while pressed; a transparent graphic (a tap area over a card) shows a faint veil.
    Color StateColor(Color base) const;
    // Makes the target graphic follow this control's state (called on creation, every
    // frame and by the drawing walk, so a graphic assigned later is picked up too).
    void ClaimTargetGraphic();

    bool IsHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }
    // Set by the event system as the mouse moves and presses.
    void SetPointerState(bool isHovered, bool isPressed);

    bool IsFocused() const;
    // Keyboard: the focused control sees each key press first; true when it acted on it
    // (nothing else then does). Text and input-method compositions go to it as well.
    virtual bool OnKey(const KeyPress& press);
    virtual void OnTextInput(const std::string& utf8);
    virtual void OnComposition(const std::string& utf8, int caret);
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    // Whether hovering and pressing tint the target graphic (a text field shows its I-beam
    // cursor and its focus instead).
    virtual bool TintsUnderPointer() const { return true; }
    // Corner radius of the focus ring around the control's rectangle (that of its target
    // image, so the ring follows the control's shape).
    virtual float FocusRingRadius() const;

protected:
    void OnCreated() override;
    // Claims the target graphic, which may have been assigned after creation.
    void OnFrame() override;
    // A control shown with its screen takes the focus the screen's scope gives it.
    void OnShown() override;
    // Hidden controls are neither hovered, pressed nor focused.
    void OnHidden() override;

private:
    bool hovered = false;
    bool pressed = false;
};

}  // namespace platform
