#pragma once

#include <string>

#include "backend/GameModel.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

// The word-grid game's screen: its header with the back button and the game's title.
class BaldaUI : public ScreenView<BaldaUI> {
public:
    static constexpr const char* kTitle = "Поиск слов";

    std::string TypeName() const override { return "BaldaUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static BaldaUI& Build(platform::Object& parent);

    // Starts `gameModel` on the screen, which is shown already.
    void Init(const GameModel& gameModel);

    platform::Weak<platform::Button> prevStateButton;
    platform::Weak<platform::Text> titleText;
    GameModel model;
};
