/*
 * Builds the tab's menu on creation, returns to the root screen on each show and steps back on the
 * Back key.
 */
#include "ui/TabController.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "ui/BackKey.h"

void TabController::OnCreated() {
    PrepareScreens();
}

void TabController::OnShown() {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (platform::Object* panel = panels[i].Get()) {
            // Only the first panel starts active; the rest are hidden again on every show.
            panel->SetActive(i == 0);
        }
    }
    if (rootState) {
        Menu()->GoToScreenOfType(*rootState, NoParameters());
    } else if (HasScreens()) {
        platform::Log::Error(TypeName() + " has screens but no root screen to open on");
    }
}

void TabController::OnFrame() {
    if (BackKey::PressedForScreens()) {
        Menu()->GoToPreviousScreen();
    }
}
