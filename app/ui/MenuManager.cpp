/*
 * Registers a scene's states with one StateSwitcher and forwards every navigation request to it.
 * States that fail the view check are logged and left out, while the rest still register.
 */
#include "ui/MenuManager.h"

#include "platform/core/Log.h"

namespace {

// Because typeid is applied to a reference, it yields the state's concrete class, which makes the
// log message useful.
std::string NameOfState(const UIState& state) {
    return StateSwitcher::NameOf(typeid(state));
}

}  // namespace

MenuManager::MenuManager(const std::vector<std::shared_ptr<UIState>>& states) {
    for (const auto& state : states) {
        // Entering a state without a view would crash; it is refused now, loudly.
        if (!state || state->ShowableHidable() == nullptr) {
            const std::string name = state ? NameOfState(*state) : std::string("A missing state");
            platform::Log::Error(name + " has no view and is not registered");
            continue;
        }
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
