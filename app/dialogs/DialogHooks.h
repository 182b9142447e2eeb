#pragma once

#include <string>

// What the dialogs ask of screens and services that live elsewhere in the application.
namespace DialogHooks {

// The win and lose sounds ("WinSound", "LoseSound") as one-shot effects.
void PlayDialogSound(const std::string& name);
// Opens the guide view from its invitation.
void ShowGuideView();
// Redraws the profile screen, when it exists, after the held profile changed.
void RefreshProfileScreen();

}  // namespace DialogHooks
