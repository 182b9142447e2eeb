/*
 * Lets callers open a screen by its C++ type, go back, or clear the undo stack.
 */
#pragma once

#include <typeindex>

#include "ui/StateParameters.h"

class IMenuService {
public:
    virtual ~IMenuService() = default;
    virtual void GoToScreenOfType(std::type_index type, const StateParameters& parameters) = 0;
    virtual void GoToPreviousScreen() = 0;
    virtual void ClearUndoStack() = 0;
};
