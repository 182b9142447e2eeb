#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

// The promo-code entry dialog of the profile screen.
class PromoModal {
public:
    // Empties the field and binds the buttons; the modal host calls it when it shows the dialog.
    void Start();

    platform::Weak<platform::InputField> promoInput;
    platform::Weak<platform::Button> closeButton;
    platform::Weak<platform::Button> submitButton;
};
