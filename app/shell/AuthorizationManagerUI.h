#pragma once

#include <memory>

#include "shell/MenuManager.h"
#include "shell/SceneController.h"

// The authorization scene's controller: it prepares the sign-in screens and, at start,
// routes by the stored sign-in token.
class AuthorizationManagerUI : public SceneController {
public:
    static std::shared_ptr<MenuManager> menuManager;

    std::string TypeName() const override { return "AuthorizationManagerUI"; }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};
