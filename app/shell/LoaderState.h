/*
 * Ties LoaderUI to ViewState without adding behaviour of its own.
 */
#pragma once

#include "shell/LoaderUI.h"
#include "shell/UIState.h"

class LoaderState : public ViewState<LoaderUI> {
public:
    explicit LoaderState(LoaderUI* view) : ViewState(view) {}
};
