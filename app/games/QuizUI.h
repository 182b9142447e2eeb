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
class ScrollRect;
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
    // The game's area is never shorter than a 360 × 640 phone's, which the short placement
    // was made for (its question keeps about 60 units): a shorter window scrolls it.
    static constexpr float kShortestArea = 512;

    std::string TypeName() const override { return "QuizUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static QuizUI& Build(platform::Object& parent);

    // Starts a run of `model` on the screen, which is shown already.
    void Init(const GameModel& model);
    // The question's height from the blocks' places, with the area fitted to the window and
    // scrolled to its top, where the question is.
    void RefreshUI();
    // The area as high as the scroll view shows, or kShortestArea in a shorter window.
    void FitToWindow();
    // Keeps the question inside its height: a longer one is set in a smaller size.
    void HANDLER_ChangeQuestionSize();

    platform::Weak<QuizGame> quizGame;
    // The scroll view the game's area sits in.
    platform::Weak<platform::ScrollRect> scroll;
    QuizHead quizHead;
    // The question's rectangle, and its text.
    platform::Weak<platform::RectTransform> questionTransform;
    platform::Weak<platform::Text> questionText;
    QuizUISettings quizUISettings;
    float questionHeight = 0;

protected:
    // Leaving the screen stops the run's clock.
    void OnHidden() override;
    // A window resized during a run places the blocks for its new shape and gives the
    // question the height left to it there.
    void OnLayoutChanged() override;
};
