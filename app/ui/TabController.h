#pragma once

#include <optional>
#include <typeindex>
#include <vector>

#include "ui/SceneController.h"

// A tab of the main scene: its controller sits on the tab's panel, builds the tab's states
// when first shown, goes to the tab's root screen each time the tab is shown, and goes back
// on the Back key while no dialog holds it. A tab without screens shows its empty panel.
class TabController : public SceneController {
public:
    // The screen the tab opens on; it must be one of its registered screens.
    template <class State>
    void SetRoot() {
        rootState = typeid(State);
    }

    std::vector<platform::Weak<platform::Object>> panels;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnFrame() override;

private:
    std::optional<std::type_index> rootState;
};
