#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "ui/IState.h"

// Keeps the current state, the registered states (at most one per type) and a history
// of the switches that led here. A switch to a type nobody registered changes nothing and
// logs an error: it is always a mistake of the caller.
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

    // The readable name of a state type, for log lines ("HomeState").
    static std::string NameOf(std::type_index type);

private:
    void RegStateSwitching(std::type_index type, const StateParameters& parameters);

    std::shared_ptr<IState> currentState;
    std::vector<std::shared_ptr<IState>> registeredStates;
    std::vector<StateSwitchCommand> switchingHistory;
    std::optional<StateSwitchCommand> previousStateSwitchCommand;
    bool switching = false;
};
