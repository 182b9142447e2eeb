#pragma once

#include "profile/SettingsUI.h"
#include "ui/UIState.h"

// The settings' state, the settings tab's root: entering shows SettingsUI, leaving hides it.
class SettingsState : public ViewState<SettingsUI> {
public:
    explicit SettingsState(SettingsUI* settingsUI) : ViewState(settingsUI) {}
};
