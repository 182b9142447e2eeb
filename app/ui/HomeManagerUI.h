#pragma once

#include "ui/TabController.h"

// The home tab: the catalogue, a section's lessons and what opens from them. The start-up registers
// its screens (shell/MainScene.cpp); every screen of the tab navigates through its menu.
class HomeManagerUI : public TabController {
public:
    static inline MenuSlot menuManager{"HomeManagerUI"};

    std::string TypeName() const override { return "HomeManagerUI"; }

protected:
    MenuSlot& Menu() override { return menuManager; }
};
