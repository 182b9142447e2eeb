#pragma once

#include "platform/core/Component.h"

// Fits its rectangle to the screen's safe area, once, when created.
class SafeAreaFitter : public platform::Component {
public:
    std::string TypeName() const override { return "SafeAreaFitter"; }

protected:
    void OnCreated() override;
};
