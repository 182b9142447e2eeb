#include "content/LessonOpening.h"

#include <string>

#include "platform/core/Log.h"

void OpenLesson(const LessonModel& model) {
    platform::Log::Info("OpenLesson: lesson " + std::to_string(model.id) + " \"" + model.title +
                        "\"");
}
