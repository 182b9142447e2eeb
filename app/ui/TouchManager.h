#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "ui/EventProperty.h"

// Tells whether a finger is on the screen, from the first touch's beginning and end.
class TouchManager : public platform::Component {
public:
    static std::shared_ptr<EventProperty<bool>> TouchActive;

    std::string TypeName() const override { return "TouchManager"; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};
