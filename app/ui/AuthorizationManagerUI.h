#pragma once

#include <functional>

#include "ui/SceneController.h"

// The authorization scene's controller: it prepares the sign-in screens the start-up
// registered (shell/AuthorizationScene.cpp), then runs the start-up's routing.
class AuthorizationManagerUI : public SceneController {
public:
    static inline MenuSlot menuManager{"AuthorizationManagerUI"};

    std::string TypeName() const override { return "AuthorizationManagerUI"; }

    // Runs once the screens are ready: which screen a fresh start opens on.
    std::function<void()> onPrepared;

protected:
    void OnFirstFrame() override;
    MenuSlot& Menu() override { return menuManager; }
};
