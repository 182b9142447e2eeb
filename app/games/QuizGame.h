#pragma once

#include <string>
#include <vector>

#include "backend/AnswerModel.h"
#include "games/AnswerPanel.h"
#include "games/Game.h"
#include "games/QuizState.h"

namespace platform {
class Object;
}  // namespace platform

// The quiz: each question shows four answers in random places, one or more of them right.
// The player ticks answers and confirms; every answer then shows whether it was right, and
// the same button leads to the next question, and after the last one finishes the test: three
// quarters or more of the questions answered right win. A hint strikes out a wrong answer.
class QuizGame : public Game<QuizState> {
public:
    enum class State { Ready = 0, Answered = 1, BeforeNextLevel = 2, Completed = 3 };

    static constexpr int kAnswerCount = 4;
    static constexpr float kWinShare = 0.75f;
    static constexpr const char* kAnswerLabel = "Ответить";
    static constexpr const char* kNextLabel = "Следующий вопрос";
    static constexpr const char* kFinishLabel = "Закончить тест";

    std::string TypeName() const override { return "QuizGame"; }

    platform::Weak<platform::Button> answerButton;
    platform::Weak<platform::Text> answerButtonText;
    // The four answers in layout order.
    std::vector<platform::Weak<AnswerPanel>> answerPanels;
    platform::Weak<platform::Object> answersContainer;
    std::vector<AnswerModel> correctAns;
    std::vector<AnswerModel> wrongAns;
    std::vector<std::string> correctAnsText;
    // Hints used on the current question.
    int promtsCount = 0;
    // Places of the wrong answers no hint has struck out yet.
    std::vector<int> wrongIds;
    // Questions answered right in this run.
    int correctCount = 0;

    void Start(const GameModel& gameModel);
    void LevelInit() override;
    // Runs the steps of `state`; nothing of it is kept.
    void SetState(State state);
    // The hint, run as soon as one is bought.
    void PromtEvent(bool payStatus);

    // `count` integers: a random order of min .. count - 1 (callers pass 0).
    static std::vector<int> RandomArray(int min, int count);

protected:
    bool LevelPlayable(const LevelModel& level) const override;

private:
    void SetHints();
    void PromtsInit();
    void UpdateAnswerPanels();
    bool SelectedIsCorrect() const;
    bool AnyTicked() const;
    void Finish();
    void SetAnswerButton(const std::string& label, std::function<void()> action);
    std::vector<AnswerPanel*> Panels() const;
    bool IsCorrectText(const std::string& text) const;
};
