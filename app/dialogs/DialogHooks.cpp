#include "dialogs/DialogHooks.h"

#include "profile/ProfileUI.h"

// The sounds and the guide view belong to parts of the application that this build does
// not have yet; their calls stay here until those land.

namespace DialogHooks {

void PlayDialogSound(const std::string& /*name*/) {}

void ShowGuideView() {}

void RefreshProfileScreen() {
    if (ProfileUI* screen = ProfileUI::Instance.Get()) {
        screen->Refresh();
    }
}

}  // namespace DialogHooks
