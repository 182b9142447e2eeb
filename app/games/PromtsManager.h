#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Weak.h"
#include "ui/EventProperty.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

// A game run's paid hints: the hint button's look, and buying one hint for the game in the
// lesson shown. The game listens to `promtActive` and reveals its hint as soon as it is set,
// before the purchase has gone through.
class PromtsManager : public std::enable_shared_from_this<PromtsManager> {
public:
    // Below this balance no hint can be bought anywhere in the games.
    static constexpr float kThreshold = 10;

    PromtsManager(platform::Weak<platform::Button> promtButton,
                  platform::Weak<platform::Image> promtButtonView, std::string gameUuid);

    EventProperty<bool> promtActive;
    platform::Weak<platform::Button> promtButton;
    platform::Weak<platform::Image> promtButtonView;
    std::string gameUuid;
    // A purchase was refused: the hints stay off until the game's next level clears this.
    bool refused = false;

    void RegisterPropertyChangeEvent(std::function<void(bool)> promtChangeEvent);
    void DisablePromts();
    void EnablePromts();
    // The hint button's tap.
    void BuyPromt();

    // The look the hint and skip buttons share: interactable or not, the picture tinted the
    // accent colour at full or half strength.
    static void SetButtonEnabled(const platform::Weak<platform::Button>& button,
                                 const platform::Weak<platform::Image>& view, bool enabled);
    // Whether the held profile's balance pays for a hint.
    static bool CanAfford();
};
