#pragma once

#include <memory>

namespace platform {
class Object;
}

inline constexpr const char* kLessonPanelTemplateName = "LessonPanel";
inline constexpr int kLessonPanelListHeight = 128;

// The lesson entry of pool 1: a detached tree whose root carries the PoolObject and the
// ViewChangable, with a list look (`listView`) and a grid look (`gridView`, without a
// description), each a tappable card with its own LessonPanel and MyProgressBar; the lock
// panel with its button lies over the card. The caller owns it until it hands it to the
// tree.
std::shared_ptr<platform::Object> BuildLessonPanelTemplate();
