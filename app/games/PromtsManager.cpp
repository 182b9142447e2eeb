/*
 * Handles a hint from the tap to the answer about its payment. BuyPromt checks the balance, sets
 * `promtActive` so that the listeners reveal the hint, and then passes the purchase through the
 * profile update to a task on the host. The callbacks hold the manager weakly, so an answer that
 * comes after the run was dropped changes nothing.
 */
#include "games/PromtsManager.h"

#include "backend/RequestAPI.h"
#include "data/DataContainer.h"
#include "data/Profile.h"
#include "games/ShownLesson.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/FrameTaskHost.h"
#include "ui/Theme.h"

PromtsManager::PromtsManager(platform::Weak<platform::Button> promtButton,
                             platform::Weak<platform::Image> promtButtonView, std::string gameUuid)
    : promtButton(std::move(promtButton)),
      promtButtonView(std::move(promtButtonView)),
      gameUuid(std::move(gameUuid)) {}

void PromtsManager::RegisterPropertyChangeEvent(std::function<void(bool)> promtChangeEvent) {
    promtActive.AddOnPropertyChange(std::move(promtChangeEvent));
}

void PromtsManager::SetButtonEnabled(const platform::Weak<platform::Button>& button,
                                     const platform::Weak<platform::Image>& view, bool enabled) {
    if (platform::Button* target = button.Get()) {
        target->interactable = enabled;
    }
    if (platform::Image* image = view.Get()) {
        platform::Color tint = Theme::kAccent;
        tint.a = enabled ? 255 : 128;
        image->color = tint;
    }
}

bool PromtsManager::CanAfford() {
    const Profile* holder = Profile::Instance.Get();
    // No profile counts as no money; a balance of exactly 10 is enough.
    return holder != nullptr && holder->Balance() >= kThreshold;
}

void PromtsManager::DisablePromts() {
    SetButtonEnabled(promtButton, promtButtonView, false);
}

void PromtsManager::EnablePromts() {
    SetButtonEnabled(promtButton, promtButtonView, true);
}

void PromtsManager::BuyPromt() {
    // Checked again at the tap, since the balance may have changed after the button was enabled.
    if (!CanAfford()) {
        DisablePromts();
        return;
    }
    // The game reveals the hint at once; the purchase follows on the persistent host.
    promtActive.SetValue(true);
    // Works only while a shared_ptr owns the manager; otherwise the lock below finds nothing.
    std::weak_ptr<PromtsManager> self = weak_from_this();
    // Taken now, because the purchase may start later, when another lesson could be shown.
    const std::uint32_t lessonId = ShownLesson::Id();
    auto buy = [self, lessonId, uuid = gameUuid] {
        FrameTaskHost* host = FrameTaskHost::Instance.Get();
        if (host == nullptr) {
            return;
        }
        host->StartTask(RequestAPI::BuyPromt(lessonId, uuid, [self](bool payStatus) {
            // A run that has ended since keeps its own button as it is.
            std::shared_ptr<PromtsManager> manager = self.lock();
            if (manager != nullptr && !payStatus) {
                // Remembered besides disabling the button, since the quiz's SetHints would
                // otherwise enable it again while the balance still suffices.
                manager->refused = true;
                manager->DisablePromts();
            }
        }));
    };
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->UpdateProfile(buy);
    } else {
        buy();
    }
}
