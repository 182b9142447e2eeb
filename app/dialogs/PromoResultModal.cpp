/*
 * Redeems a promo code and shows the result. Start puts the dialog into its waiting look, notes
 * the current balance and hands the request to the persistent task host; the reply arrives in
 * ShowOutcome, which fills the dialog and stores the new profile. The two halves share no object,
 * only the captured code and balance, so the reply can be handled without the dialog.
 */
#include "dialogs/PromoResultModal.h"

#include <optional>

#include "backend/RequestAPI.h"
#include "data/Profile.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/DialogText.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Log.h"
#include "ui/Bind.h"
#include "ui/FrameTaskHost.h"

namespace {

// Looks the host up when called, so it can serve as a button handler and as Escape without holding
// a pointer.
void CloseHost() {
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->HideUI();
    }
}

// The dialog's controls are reached through the host each time: the redemption runs on the
// persistent task host and may finish after the dialog, or its host, is gone. The coins are
// counted from the balance held when the code was sent: a profile fetched meanwhile may
// already hold the new balance.
void ShowOutcome(const std::string& promo, float balanceBefore,
                 const std::optional<ProfileModel>& profile) {
    Profile* holder = Profile::Instance.Get();
    ModalUI* modal = ModalUI::Instance.Get();
    if (modal != nullptr) {
        PromoResultModal& dialog = modal->promoResultModal;
        if (Loader* loader = dialog.loader.Get()) {
            loader->HideUI();
        }
        if (platform::Object* container = dialog.container.Get()) {
            container->SetActive(true);
        }
        platform::Text* description = dialog.description.Get();
        platform::Text* coins = dialog.coins.Get();
        // An empty profile is the failure reply: the text says the code was not found and the
        // coins line is hidden.
        if (profile) {
            if (description != nullptr) {
                description->SetText("Вы использовали промокод <color=#02617D>#" + promo +
                                     "</color> и получили бонусные баллы на счет");
            }
            if (coins != nullptr) {
                // Example: a balance of 120 when the code was sent and 150 in the reply gives 30
                // to CoinsText.
                coins->SetText(DialogText::CoinsText(profile->balance - balanceBefore));
                coins->GetObject().SetActive(true);
            }
        } else {
            if (description != nullptr) {
                description->SetText("Промокод <color=#02617D>#" + promo + "</color> не найден");
            }
            if (coins != nullptr) {
                coins->GetObject().SetActive(false);
            }
        }
    }
    // Outside the dialog's block on purpose: a successful reply updates the profile even when the
    // host is gone. The profile is stored before the hook runs, so whatever the hook triggers
    // reads the new balance.
    if (profile && holder != nullptr) {
        holder->profile = *profile;
        DialogHooks::ProfileChanged();
    }
}

}  // namespace

void PromoResultModal::Start(const std::string& promo) {
    if (Loader* spinner = loader.Get()) {
        spinner->ShowUI();
    }
    if (platform::Object* content = container.Get()) {
        content->SetActive(false);
    }
    if (FrameTaskHost* host = FrameTaskHost::Instance.Get()) {
        const Profile* holder = Profile::Instance.Get();
        // Read before the request starts; without a Profile the count begins at 0, so the whole
        // returned balance would be shown as coins.
        const float balanceBefore = holder != nullptr ? holder->Balance() : 0.0f;
        // The callback captures copies and not this, because it may run after the dialog is
        // destroyed.
        host->StartTask(RequestAPI::SendInviteCode(
            promo, [promo, balanceBefore](std::optional<ProfileModel> profile) {
                ShowOutcome(promo, balanceBefore, profile);
            }));
    } else {
        platform::Log::Warning("No persistent task host: the promo code was not sent");
    }
    // Bound without waiting for the reply, so the player can close the dialog while the loader is
    // showing; the request carries on.
    Bind(submitButton, &CloseHost);
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->Escape = &CloseHost;
    }
}
