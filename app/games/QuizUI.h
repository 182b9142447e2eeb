#pragma once

#include <string>

#include "backend/GameModel.h"
#include "games/QuizHead.h"
#include "games/QuizUISettings.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Object;
class RectTransform;
class Text;
}  // namespace platform
class QuizGame;

// The quiz's screen: its header, the game, and the blocks placed for the screen's shape; the
// question takes the height left above the answers.
class QuizUI : public ScreenView<QuizUI> {
public:
    static constexpr const char* kTitle = "Викторина";
    // A question too long for its height is set smaller, down to this size.
    static constexpr float kQuestionSize = 18;
    static constexpr float kSmallestQuestionSize = 12;

    std::string TypeName() const override { return "QuizUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static QuizUI& Build(platform::Object& parent);

    // Starts a run of `model` on the screen, which is shown already.
    void Init(const GameModel& model);
    // The question's height from the blocks' places.
    void RefreshUI();
    // Keeps the question inside its height: a longer one is set in a smaller size.
    void HANDLER_ChangeQuestionSize();

    platform::Weak<QuizGame> quizGame;
    QuizHead quizHead;
    // The question's rectangle, and its text.
    platform::Weak<platform::RectTransform> questionTransform;
    platform::Weak<platform::Text> questionText;
    QuizUISettings quizUISettings;
    float questionHeight = 0;

protected:
    // Leaving the screen stops the run's clock.
    void OnHidden() override;
};
