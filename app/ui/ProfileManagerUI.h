#pragma once

#include "ui/TabController.h"

// The profile tab: the profile screen and what opens from it. The start-up registers its screens
// (shell/MainScene.cpp); every screen of the tab navigates through its menu.
class ProfileManagerUI : public TabController {
public:
    static inline MenuSlot menuManager{"ProfileManagerUI"};

    std::string TypeName() const override { return "ProfileManagerUI"; }

protected:
    MenuSlot& Menu() override { return menuManager; }
};
