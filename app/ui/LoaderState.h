/*
 * Ties LoaderUI to the state machine through ViewState, adding nothing else.
 */
#pragma once

#include "ui/LoaderUI.h"
#include "ui/UIState.h"

class LoaderState : public ViewState<LoaderUI> {
public:
    explicit LoaderState(LoaderUI* view) : ViewState(view) {}
};
