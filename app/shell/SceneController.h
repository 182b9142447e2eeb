#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "shell/MenuManager.h"

namespace platform {
class Object;
}

// What every scene and tab controller shares: it prepares every screen view under its
// canvas and keeps the menu of its screens.
class SceneController : public platform::Component {
public:
    // Calls Instantiate() on every view under `canvas`, inactive ones included.
    static void InstantiateViews(platform::Object& canvas);

    platform::Weak<platform::Object> canvas;
};
