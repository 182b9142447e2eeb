#pragma once

#include "platform/core/Component.h"

// The application object: it survives scene loads and keeps the screen awake.
class AppMain : public platform::Component {
public:
    std::string TypeName() const override { return "AppMain"; }

protected:
    void OnFirstFrame() override;
};
