/*
 * Puts a tab's navigation in front of a StateSwitcher: the constructor registers the states in the
 * order given, and the other methods forward their calls unchanged.
 */
#include "shell/MenuManager.h"

MenuManager::MenuManager(const std::vector<std::shared_ptr<UIState>>& states) {
    for (const auto& state : states) {
        stateSwitcher.AddState(state);
    }
}

void MenuManager::GoToScreenOfType(std::type_index type, const StateParameters& parameters) {
    stateSwitcher.GoToState(type, parameters);
}

void MenuManager::GoToPreviousScreen() {
    stateSwitcher.GoToPreviousState();
}

void MenuManager::ClearUndoStack() {
    stateSwitcher.ClearUndoStack();
}
