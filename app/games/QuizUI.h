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

// The quiz's screen: its header with the back button and the game's title.
class QuizUI : public ScreenView<QuizUI> {
public:
    static constexpr const char* kTitle = "Викторина";

    std::string TypeName() const override { return "QuizUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static QuizUI& Build(platform::Object& parent);

    // Starts `gameModel` on the screen, which is shown already.
    void Init(const GameModel& gameModel);

    platform::Weak<platform::Button> prevStateButton;
    platform::Weak<platform::Text> titleText;
    GameModel model;
};
