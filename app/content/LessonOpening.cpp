/*
 * Switches screens first, then loads the lesson into LessonUI if there is one.
 */
#include "content/LessonOpening.h"

#include "content/LessonState.h"
#include "content/LessonUI.h"
#include "ui/HomeManagerUI.h"

void OpenLesson(const LessonModel& model) {
    HomeManagerUI::menuManager->GoToScreenOfType<LessonState>();
    if (LessonUI* lesson = LessonUI::Instance.Get()) {
        lesson->LessonInit(model);
    }
}
