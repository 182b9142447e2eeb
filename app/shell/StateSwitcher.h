#pragma once

#include <memory>
#include <optional>
#include <stack>
#include <typeindex>
#include <vector>

#include "shell/IState.h"

// Keeps the current state, the registered states (at most one per type) and a history
// of the switches that led here.
class StateSwitcher {
public:
    class StateSwitchCommand {
    public:
        StateSwitchCommand(std::type_index stateType, StateParameters parameters)
            : stateType(stateType), parameters(std::move(parameters)) {}
        const std::type_index stateType;
        const StateParameters parameters;
    };

    void AddState(std::shared_ptr<IState> state);

    template <class T>
    void GoToState(const StateParameters& parameters) {
        GoToState(std::type_index(typeid(T)), parameters);
    }
    void GoToState(std::type_index type, const StateParameters& parameters);
    void GoToPreviousState();
    void ClearUndoStack();

    IState* CurrentState() const { return currentState.get(); }
    std::size_t HistorySize() const { return switchingHistory.size(); }
    const std::vector<std::shared_ptr<IState>>& RegisteredStates() const {
        return registeredStates;
    }
    // The history, oldest first (for tests and inspection).
    std::vector<StateSwitchCommand> History() const;

private:
    void RegStateSwitching(std::type_index type, const StateParameters& parameters);

    std::shared_ptr<IState> currentState;
    std::vector<std::shared_ptr<IState>> registeredStates;
    std::vector<StateSwitchCommand> switchingHistory;
    std::optional<StateSwitchCommand> previousStateSwitchCommand;
    bool switching = false;
};
