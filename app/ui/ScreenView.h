#pragma once

#include "platform/core/Weak.h"
#include "ui/UIShowableHidable.h"

// The screen-view pattern: a view that registers itself as its class's `Instance` when
// its scene controller prepares it.
template <class Self>
class ScreenView : public UIShowableHidable {
public:
    static inline platform::Weak<Self> Instance;

    void Instantiate() override {
        UIShowableHidable::Instantiate();
        Instance = static_cast<Self*>(this);
    }
};
