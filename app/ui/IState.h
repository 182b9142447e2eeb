/*
 * A state that receives parameters on entry and is told on exit.
 */
#pragma once

#include "ui/StateParameters.h"

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnter(const StateParameters& parameters) = 0;
    virtual void OnExit() = 0;
};
