#pragma once

#include <memory>

namespace platform {
class Object;
}

inline constexpr const char* kGamePanelTemplateName = "GamePanel";
inline constexpr float kGamePanelHeight = 176;

// The game entry of pool 2: a detached tappable card whose root carries the PoolObject and
// the GamePanel: the kind's picture, its type, title and description, the progress bar with
// its caption, the play button's label, the completion mark, and the lock laid over it all.
// The caller owns it until it hands it to the tree.
std::shared_ptr<platform::Object> BuildGamePanelTemplate();
