#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "shell/SceneController.h"
#include "shell/UIState.h"

// A tab of the main scene: its controller sits on the tab's panel, builds the tab's
// states when first shown, goes to the tab's root screen each time the tab is shown, and
// goes back on the Back key while no dialog is open.
class TabController : public SceneController {
public:
    std::vector<platform::Weak<platform::Object>> panels;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnFrame() override;
    void OnDestroyed() override;
    // The tab's states, in registration order, made with their views' instances.
    virtual std::vector<std::shared_ptr<UIState>> BuildStates() = 0;
    virtual std::type_index RootState() const = 0;
    // The static menu of the concrete controller.
    virtual std::shared_ptr<MenuManager>& Menu() = 0;
};
