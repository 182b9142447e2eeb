/*
 * Runs a tab's menu from creation to teardown. The views are instantiated before BuildStates,
 * which reads their instances.
 */
#include "shell/TabController.h"

#include "dialogs/ModalUI.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"

void TabController::OnCreated() {
    if (platform::Object* root = canvas.Get()) {
        InstantiateViews(*root);
    }
    Menu() = std::make_shared<MenuManager>(BuildStates());
}

void TabController::OnShown() {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (platform::Object* panel = panels[i].Get()) {
            // Leaves the first panel alone active, whatever was open when the tab was last left.
            panel->SetActive(i == 0);
        }
    }
    if (Menu()) {
        Menu()->GoToScreenOfType(RootState(), NoParameters());
    }
}

void TabController::OnFrame() {
    // An open dialog keeps the Back key from also changing the screen beneath it.
    if (platform::Input::BackKeyDown() && !ModalUI::IsShown() && Menu()) {
        Menu()->GoToPreviousScreen();
    }
}

void TabController::OnDestroyed() {
    // The states point at this scene's views; they go with the scene.
    Menu().reset();
}
