#pragma once

#include <string>

#include "balance/BalanceHead.h"
#include "balance/BalanceSection.h"
#include "balance/BundlesSection.h"
#include "ui/ScreenView.h"

namespace platform {
class Object;
}

// The balance screen of the profile tab: the user's coins and the bundles on sale. A tap on
// a bundle creates a payment at the provider and opens its confirmation page in the browser;
// the coins arrive with a later profile fetch. The Back key is the profile tab's: its
// controller steps back once, unless a dialog has taken the key.
class MoneyUI : public ScreenView<MoneyUI> {
public:
    std::string TypeName() const override { return "MoneyUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static MoneyUI& Build(platform::Object& parent);

    BalanceSection balanceSections;
    BalanceHead balanceHead;
    BundlesSection bundlesSection;

    // Shows the held profile's balance again when the screen is on display (a profile
    // fetched while the user looks at it, after coming back from paying).
    static void RefreshBalance();

protected:
    void OnFirstFrame() override;
    void OnShown() override;
};
