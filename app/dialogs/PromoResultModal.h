#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Loader.h"

// The dialog that redeems a promo code: a loader while the backend answers, then how many
// bonus coins were credited, or that the code is unknown.
class PromoResultModal {
public:
    // Sends the code on the persistent task host and shows the loader; the modal host calls it
    // when it shows the dialog.
    void Start(const std::string& promo);

    platform::Weak<platform::Text> description;
    platform::Weak<platform::Text> coins;
    platform::Weak<platform::Button> submitButton;
    platform::Weak<Loader> loader;
    platform::Weak<platform::Object> container;
};
