#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/BundleModel.h"
#include "balance/Payment.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

// One coin bundle of the balance screen, an entry of pool 4: its coins, its price, and the
// tap that pays for it at the provider.
class BundlePanel : public platform::Component {
public:
    static constexpr const char* kTemplateName = "BundlePanel";

    std::string TypeName() const override { return "BundlePanel"; }

    // The entry template of pool 4: a detached tree whose root carries the PoolObject and
    // this panel. The caller owns it until it hands it to the tree.
    static std::shared_ptr<platform::Object> Build();

    // Fills the entry with `bundle` and makes its tap buy this bundle (replacing the tap of
    // the bundle it showed before).
    void Init(const BundleModel& bundle);

    // Whether a bundle can be offered: a positive, finite price and a positive coin count.
    static bool IsOffered(const BundleModel& bundle);
    // Hands the payment's confirmation page to the system browser; a missing payment opens
    // nothing, and so does a page that is not an http(s) address (logged).
    static void OpenConfirmation(const std::optional<Payment>& payment);

    platform::Weak<platform::Text> coinCount;
    platform::Weak<platform::Text> price;
    platform::Weak<platform::Button> button;
    BundleModel model;

private:
    // Creates the payment on this entry, so it ends if the entry goes before the answer.
    void TopUp();
};
