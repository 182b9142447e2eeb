/*
 * Starts the sign-in scene: it creates the views, wraps each in a state, hands the states to the
 * menu and opens the first screen. The order matters, because the states take their view pointers
 * from the Instance fields and routing needs the finished menu. The menu is static so that code
 * outside the controller can switch screens, and it lasts from the first frame until the
 * controller is destroyed.
 */
#include "shell/AuthorizationManagerUI.h"

#include "auth/LoginState.h"
#include "auth/LoginUsingEmailState.h"
#include "auth/RegisterUsingEmailState.h"
#include "auth/SendCodeState.h"
#include "auth/SendPromoState.h"
#include "backend/NetworkManager.h"
#include "data/AuthorizationApiDelegate.h"
#include "platform/core/Object.h"
#include "platform/store/CredentialStore.h"
#include "shell/LoaderState.h"

std::shared_ptr<MenuManager> AuthorizationManagerUI::menuManager;

void AuthorizationManagerUI::OnFirstFrame() {
    if (platform::Object* root = canvas.Get()) {
        InstantiateViews(*root);
    }
    std::vector<std::shared_ptr<UIState>> states = {
        std::make_shared<LoginState>(LoginUI::Instance.Get()),
        std::make_shared<LoginUsingEmailState>(LoginUsingEmailUI::Instance.Get()),
        std::make_shared<RegisterUsingEmailState>(RegisterUsingEmailUI::Instance.Get()),
        std::make_shared<SendCodeState>(SendCodeUI::Instance.Get()),
        std::make_shared<SendPromoState>(SendPromoUI::Instance.Get()),
        std::make_shared<LoaderState>(LoaderUI::Instance.Get()),
    };
    menuManager = std::make_shared<MenuManager>(states);

    // Any stored value, the empty string included, means a user signed in before.
    if (platform::CredentialStore::Instance().HasKey(NetworkManager::tokenName)) {
        // The loader opens before the fetch starts, so that a failure, which AuthorizationScene
        // answers by going to LoginState, cannot be covered by the loader afterwards.
        menuManager->GoToScreenOfType<LoaderState>();
        if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
            api->GetProfile();
        }
    } else {
        menuManager->GoToScreenOfType<LoginState>();
    }
}

void AuthorizationManagerUI::OnDestroyed() {
    // The states point at this scene's views; they go with the scene.
    menuManager.reset();
}
