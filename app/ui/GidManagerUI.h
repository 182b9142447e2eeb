#pragma once

#include "ui/TabController.h"

// The guide tab. The start-up registers its screens (shell/MainScene.cpp);
// every screen of the tab navigates through its menu.
class GidManagerUI : public TabController {
public:
    static inline MenuSlot menuManager{"GidManagerUI"};

    std::string TypeName() const override { return "GidManagerUI"; }

protected:
    MenuSlot& Menu() override { return menuManager; }
};
