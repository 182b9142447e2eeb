#pragma once

#include "shell/TabController.h"

// The home tab: the catalogue, a section's lessons and what opens from them.
class HomeManagerUI : public TabController {
public:
    static std::shared_ptr<MenuManager> menuManager;

    std::string TypeName() const override { return "HomeManagerUI"; }

protected:
    std::vector<std::shared_ptr<UIState>> BuildStates() override;
    std::type_index RootState() const override;
    std::shared_ptr<MenuManager>& Menu() override { return menuManager; }
};
