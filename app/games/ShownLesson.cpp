#include "games/ShownLesson.h"

#include "content/LessonUI.h"
#include "data/DataContainer.h"

std::uint32_t ShownLesson::Id() {
    if (const LessonUI* lesson = LessonUI::Instance.Get();
        lesson != nullptr && lesson->Model().id != 0) {
        return lesson->Model().id;
    }
    // Without the lesson screen, the lesson it last opened.
    const DataContainer* container = DataContainer::Instance.Get();
    return container != nullptr ? container->CurrentLessonId : 0;
}
