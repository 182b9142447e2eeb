#include "shell/AuthorizationScene.h"

#include "auth/LoginState.h"
#include "auth/LoginUsingEmailState.h"
#include "auth/PostSignInRouting.h"
#include "auth/RegisterUsingEmailState.h"
#include "auth/SendCodeState.h"
#include "auth/SendPromoState.h"
#include "backend/NetworkManager.h"
#include "data/AuthorizationApiDelegate.h"
#include "platform/core/Object.h"
#include "platform/store/CredentialStore.h"
#include "platform/ui/UiFactory.h"
#include "shell/PersistentObjects.h"
#include "shell/SafeAreaFitter.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/LoaderState.h"

namespace AuthorizationScene {

namespace {

// A user who signed in before (any stored token, the empty string included) waits on the
// loader while the profile is fetched; everyone else starts on the phone sign-in screen.
void OpenFirstScreen() {
    if (platform::CredentialStore::Instance().HasKey(NetworkManager::tokenName)) {
        AuthorizationManagerUI::menuManager->GoToScreenOfType<LoaderState>();
        if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
            api->GetProfile();
        }
    } else {
        AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>();
    }
}

}  // namespace

void Build() {
    PersistentObjects::EnsureBuilt();

    platform::Object& canvas = platform::UiFactory::Canvas("AuthCanvas", 0);
    auto& controller = canvas.AddComponent<AuthorizationManagerUI>();
    auto& api = canvas.AddComponent<AuthorizationApiDelegate>();
    api.onSignedIn = &PostSignInRouting::EnterMainScene;
    api.onFetchFailed = [] { AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>(); };
    platform::Object& safeArea = platform::UiFactory::Node(canvas, "SafeArea");
    safeArea.AddComponent<SafeAreaFitter>();

    // The sign-in screens, in the order the menu keeps them.
    controller.AddScreen<LoginState>(safeArea);
    controller.AddScreen<LoginUsingEmailState>(safeArea);
    controller.AddScreen<RegisterUsingEmailState>(safeArea);
    controller.AddScreen<SendCodeState>(safeArea);
    controller.AddScreen<SendPromoState>(safeArea);
    controller.AddScreen<LoaderState>(safeArea);
    controller.canvas = &canvas;
    controller.onPrepared = &OpenFirstScreen;
}

}  // namespace AuthorizationScene
