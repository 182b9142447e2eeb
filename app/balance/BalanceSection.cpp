/*
 * Writes the held profile's balance into its label; with no holder, profile or label it returns
 * and leaves the old text standing.
 */
#include "balance/BalanceSection.h"

#include "balance/GeneralNumberFormat.h"
#include "data/Profile.h"
#include "platform/ui/Text.h"

void BalanceSection::Start() {
    const Profile* holder = Profile::Instance.Get();
    platform::Text* text = balance.Get();
    if (holder == nullptr || !holder->profile || text == nullptr) {
        return;
    }
    text->SetText(GeneralNumberFormat::Text(holder->profile->balance) +
                  GeneralNumberFormat::kCoinIcon);
}
