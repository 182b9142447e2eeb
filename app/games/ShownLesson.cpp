#include "games/ShownLesson.h"

#include "data/DataContainer.h"

std::uint32_t ShownLesson::Id() {
    const DataContainer* container = DataContainer::Instance.Get();
    return container != nullptr ? container->CurrentLessonId : 0;
}
