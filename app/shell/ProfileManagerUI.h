#pragma once

#include "shell/TabController.h"

// The profile tab: the profile screen and the organization search.
class ProfileManagerUI : public TabController {
public:
    static std::shared_ptr<MenuManager> menuManager;

    std::string TypeName() const override { return "ProfileManagerUI"; }

protected:
    std::vector<std::shared_ptr<UIState>> BuildStates() override;
    std::type_index RootState() const override;
    std::shared_ptr<MenuManager>& Menu() override { return menuManager; }
};
