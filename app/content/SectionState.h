#pragma once

#include "content/SectionUI.h"
#include "ui/UIState.h"

// The section screen's state: entering shows SectionUI, leaving hides it.
class SectionState : public ViewState<SectionUI> {
public:
    explicit SectionState(SectionUI* sectionUI) : ViewState(sectionUI) {}
};
