#include "dialogs/DialogHooks.h"

// Each is wired to its screen or service when that part of the application lands.

namespace DialogHooks {

void PlayDialogSound(const std::string& /*name*/) {}

void ShowGuideView() {}

void RefreshProfileScreen() {}

}  // namespace DialogHooks
