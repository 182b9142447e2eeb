/*
 * Wraps a StateSwitcher behind IMenuService, so callers navigate by state type alone. The template
 * overload serves callers that know the type at compile time, the type_index one those that hold
 * it as a value.
 */
#pragma once

#include <memory>
#include <vector>

#include "ui/IMenuService.h"
#include "ui/StateSwitcher.h"
#include "ui/UIState.h"

// The navigation of one scene or tab: go to the screen of a state type, or go back.
class MenuManager : public IMenuService {
public:
    MenuManager() = default;
    explicit MenuManager(const std::vector<std::shared_ptr<UIState>>& states);

    template <class T>
    void GoToScreenOfType(const StateParameters& parameters = NoParameters()) {
        stateSwitcher.GoToState<T>(parameters);
    }
    void GoToScreenOfType(std::type_index type, const StateParameters& parameters) override;
    void GoToPreviousScreen() override;
    void ClearUndoStack() override;

    StateSwitcher& Switcher() { return stateSwitcher; }
    const StateSwitcher& Switcher() const { return stateSwitcher; }

    template <class T>
    bool IsCurrent() const {
        IState* current = stateSwitcher.CurrentState();
        // The null test must come first, since typeid needs a live object; the match is exact, so
        // a class derived from T does not count.
        return current != nullptr && typeid(*current) == typeid(T);
    }

private:
    StateSwitcher stateSwitcher;
};
