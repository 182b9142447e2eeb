#pragma once

#include "backend/LessonModel.h"

// Opens a lesson on the lesson screen: the home tab switches to LessonState and the screen
// loads `model` (LessonUI::Instance->LessonInit). Until the lesson screen exists it only
// logs which lesson was asked for.
void OpenLesson(const LessonModel& model);
