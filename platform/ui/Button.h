#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A click, a tap, or Space or Enter while it has the keyboard focus runs onClick.
class Button : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Button"; }
    void OnPointerClick(const PointerEvent& e) override;
    bool OnKey(const KeyPress& press) override;

    // Presses the button as a user would: onClick runs only while it is interactable.
    void Press();

    Event<> onClick;
};

}  // namespace platform
