#pragma once

#include "content/LessonUI.h"
#include "ui/UIState.h"

// The lesson screen's state: entering shows LessonUI, leaving hides it.
class LessonState : public ViewState<LessonUI> {
public:
    explicit LessonState(LessonUI* lessonUI) : ViewState(lessonUI) {}
};
