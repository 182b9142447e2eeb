#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Button"; }
    void OnPointerClick(const PointerEvent& e) override;

    Event<> onClick;
};

}  // namespace platform
