/*
 * Moves between registered states, exiting the old one before entering the new, and records each
 * switch so it can be undone. The command for the current state is held apart from the history and
 * joins it only when the next switch happens.
 */
#include "ui/StateSwitcher.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"

void StateSwitcher::AddState(std::shared_ptr<IState> state) {
    // Compares pointers, not types: adding the same object twice has no effect.
    if (std::find(registeredStates.begin(), registeredStates.end(), state) ==
        registeredStates.end()) {
        registeredStates.push_back(std::move(state));
    }
}

void StateSwitcher::GoToState(std::type_index type, const StateParameters& parameters) {
    // typeid of a named reference, not of the dereference, which clang warns it evaluates.
    if (currentState) {
        const IState& current = *currentState;
        // Asking for the current type does nothing, even with different parameters, and leaves no
        // history.
        if (std::type_index(typeid(current)) == type) {
            return;
        }
    }
    if (switching) {
        // A switch from inside a state's own enter or exit step would corrupt the history.
        platform::Log::Error("A screen switch was asked for while another was running");
        return;
    }
    // Iterates over a copy, because OnExit or OnEnter may add a state and reallocate the member
    // vector while `state` still refers into it.
    for (const auto& state : std::vector(registeredStates)) {
        const IState& candidate = *state;
        if (std::type_index(typeid(candidate)) != type) {
            continue;
        }
        switching = true;
        if (currentState) {
            currentState->OnExit();
        }
        currentState = state;
        currentState->OnEnter(parameters);
        RegStateSwitching(type, parameters);
        switching = false;
        return;
    }
    platform::Log::Error("No screen of type " + NameOf(type) +
                         " is registered here: the switch does nothing");
}

void StateSwitcher::RegStateSwitching(std::type_index type, const StateParameters& parameters) {
    // After switches to A, B and C the history is [A, B] and C is held here.
    if (previousStateSwitchCommand) {
        switchingHistory.push_back(*previousStateSwitchCommand);
    }
    previousStateSwitchCommand.emplace(type, parameters);
}

void StateSwitcher::GoToPreviousState() {
    if (switchingHistory.empty()) {
        return;
    }
    if (switching) {
        // Refused before the history is touched: popping here would lose two commands.
        platform::Log::Error("A step back was asked for while a screen switch was running");
        return;
    }
    StateSwitchCommand command = switchingHistory.back();
    switchingHistory.pop_back();
    // Without this the screen being left would be pushed again. Going back from C with [A, B] pops
    // B and enters it, leaving [A] with B held here.
    previousStateSwitchCommand.reset();
    GoToState(command.stateType, command.parameters);
}

void StateSwitcher::ClearUndoStack() {
    switchingHistory.clear();
}

std::vector<StateSwitcher::StateSwitchCommand> StateSwitcher::History() const {
    return switchingHistory;
}

std::string StateSwitcher::NameOf(std::type_index type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it is released with std::free.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}
