/*
 * Writes the loaded profile's balance and the coin icon into the label, and reports a click on the
 * balance button to analytics before opening the balance screen.
 */
#include "profile/ProfileBalanceSection.h"

#include <cstdio>

#include "analytics/AnalyticsComponent.h"
#include "data/Profile.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/BalanceOpening.h"
#include "ui/Bind.h"

void ProfileBalanceSection::Start() {
    if (platform::Application::Platform() == platform::DevicePlatform::IOS) {
        // Coins are not sold on the iOS player.
        if (platform::Object* section = sectionObject.Get()) {
            section->SetActive(false);
        }
    }
    Bind(balanceButton, [] {
        if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
            analytics->OnClickBalance();
        }
        OpenBalanceScreen();
    });
}

void ProfileBalanceSection::Refresh() {
    // Until a profile is loaded, the label keeps the text it has.
    const Profile* holder = Profile::Instance.Get();
    if (holder == nullptr || !holder->profile) {
        return;
    }
    if (platform::Text* text = balance.Get()) {
        text->SetText(FormatBalance(holder->profile->balance) + kCoinIcon);
    }
}

// From eight digits before the separator, the result turns to exponent form: 1250.5 gives
// "1250.5", 1234567 gives "1234567", 12345678 gives "1.234568E+07".
std::string ProfileBalanceSection::FormatBalance(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}
