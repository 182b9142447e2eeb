#pragma once

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

// The persistent host of tasks that must outlive the screen that started them
// (retries after a lost connection, progress uploads, hint purchases, searches).
class FrameTaskHost : public platform::Component {
public:
    static platform::Weak<FrameTaskHost> Instance;

    std::string TypeName() const override { return "FrameTaskHost"; }

protected:
    void OnCreated() override;
};
