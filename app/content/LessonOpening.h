#pragma once

#include "backend/LessonModel.h"

// Opens a lesson on the lesson screen: the home tab switches to LessonState and the screen
// loads `model` (LessonUI::Instance->LessonInit).
void OpenLesson(const LessonModel& model);
