/*
 * Chooses the first screen after sign-in from the profile held in Profile::Instance. Route either
 * opens the promo step or goes on to EnterMainScene, which the promo step also calls when it is
 * done.
 */
#include "auth/PostSignInRouting.h"

#include "auth/SendPromoState.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/SceneIndex.h"

namespace PostSignInRouting {

void EnterMainScene() {
    platform::World::Instance().LoadScene(SceneIndex::kMain);
    Profile* holder = Profile::Instance.Get();
    // A missing holder or profile counts as having no uploads, so the reminder appears in that
    // case too.
    bool noUploads = holder == nullptr || !holder->profile || holder->profile->uploads.empty();
    if (noUploads) {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->ErrorModalInit("Прикрепите фото документа или фото бейджа или селфи в халате");
        }
    }
}

void Route() {
    Profile* holder = Profile::Instance.Get();
    // Only a loaded profile with id 0 counts here; without a profile the user goes straight to the
    // main scene.
    bool noEntryOrganization =
        holder != nullptr && holder->profile && holder->profile->entryOrganizationId == 0;
    if (platform::Application::Platform() != platform::DevicePlatform::IOS && noEntryOrganization) {
        AuthorizationManagerUI::menuManager->GoToScreenOfType<SendPromoState>();
        return;
    }
    EnterMainScene();
}

}  // namespace PostSignInRouting
