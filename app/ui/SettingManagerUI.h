#pragma once

#include "ui/TabController.h"

// The settings tab. The start-up registers its screens (shell/MainScene.cpp);
// every screen of the tab navigates through its menu.
class SettingManagerUI : public TabController {
public:
    static inline MenuSlot menuManager{"SettingManagerUI"};

    std::string TypeName() const override { return "SettingManagerUI"; }

protected:
    MenuSlot& Menu() override { return menuManager; }
};
