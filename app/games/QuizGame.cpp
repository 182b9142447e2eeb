/*
 * Runs the quiz as a small state machine driven by one answer button, which gets a new label and
 * action as the states change. LevelInit deals the answers to the panels in random order and
 * enters Ready; pressing the button then leads through Answered to BeforeNextLevel, whose button
 * calls LevelInit again, or to Completed, whose button calls Finish. Right and wrong are told
 * apart by the text on a panel, so the shuffled order need not be kept. Hints work on `wrongIds`,
 * the places of the wrong answers not yet struck out.
 */
#include "games/QuizGame.h"

#include <algorithm>

#include "games/ArrayExtension.h"
#include "games/QuizUI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"

using AnswerState = AnswerPanel::AnswerState;

bool QuizGame::LevelPlayable(const LevelModel& level) const {
    const std::size_t all = level.correctAnswers.size() + level.wrongAnswers.size();
    // Several right answers are allowed, even with no wrong one among them.
    if (all != kAnswerCount || level.correctAnswers.empty()) {
        platform::Log::Error("quiz " + model.uuid + ": the question \"" + level.goal + "\" has " +
                             std::to_string(level.correctAnswers.size()) + " right and " +
                             std::to_string(level.wrongAnswers.size()) +
                             " wrong answers instead of four with a right one; it is left out");
        return false;
    }
    return true;
}

// Gives the values from `min` to `count` - 1 in random order, each once: RandomArray(0, 4) may
// return 2, 0, 3, 1. Despite its name, `count` is the upper bound, so RandomArray(2, 5) has three
// values.
std::vector<int> QuizGame::RandomArray(int min, int count) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // Only values from min on exist; asking for more than there are would never end.
    const int wanted = std::max(count - min, 0);
    while (static_cast<int>(order.size()) < wanted) {
        const int next = platform::Random::Range(min, count);
        if (std::find(order.begin(), order.end(), next) == order.end()) {
            order.push_back(next);
        }
    }
    return order;
}

// Panels that no longer exist are left out, so an index from one call fits the next only while the
// same panels remain.
std::vector<AnswerPanel*> QuizGame::Panels() const {
    std::vector<AnswerPanel*> panels;
    for (const platform::Weak<AnswerPanel>& panel : answerPanels) {
        if (AnswerPanel* shown = panel.Get()) {
            panels.push_back(shown);
        }
    }
    return panels;
}

void QuizGame::Start(const GameModel& gameModel) {
    // Collected anew on each start, so a retry does not list the same panels twice.
    answerPanels.clear();
    if (const platform::Object* container = answersContainer.Get()) {
        for (const auto& child : container->Children()) {
            if (AnswerPanel* panel = child->GetComponent<AnswerPanel>()) {
                answerPanels.emplace_back(panel);
            }
        }
    }
    // Has to come before the rest, which uses the hint manager and the levels it prepares. When it
    // fails, the question, answers and button action are cleared so that nothing from an earlier
    // run can be pressed.
    if (!GameFrame::Start(gameModel)) {
        HeldParts::SetText(questionText, "");
        for (AnswerPanel* panel : Panels()) {
            panel->AnswerInit({});
            panel->SetInteractable(false);
        }
        SetAnswerButton(kAnswerLabel, [] {});
        return;
    }
    platform::Weak<QuizGame> self(this);
    // Needed on every start, because each run gets a new hint manager without listeners.
    promtsManager->RegisterPropertyChangeEvent([self](bool payStatus) {
        if (QuizGame* game = self.Get()) {
            game->PromtEvent(payStatus);
        }
    });
    correctCount = 0;
    levelId = LevelIdOfProfile();
    currentLevel = 0;
    LevelInit();
}

void QuizGame::SetHints() {
    if (!promtsManager) {
        return;
    }
    if (PromtsManager::CanAfford() && !promtsManager->refused) {
        promtsManager->EnablePromts();
    } else {
        promtsManager->DisablePromts();
    }
}

void QuizGame::LevelInit() {
    if (QuizUI* view = QuizUI::Instance.Get()) {
        view->RefreshUI();
    }
    if (promtsManager) {
        // Cleared before SetHints, which would otherwise keep the hints off for the new question
        // too.
        promtsManager->refused = false;
    }
    SetHints();
    platform::Weak<QuizGame> self(this);
    Bind(promtButton, [self] {
        QuizGame* game = self.Get();
        if (game != nullptr && game->promtsManager) {
            game->promtsManager->BuyPromt();
        }
    });

    const LevelModel& level = levels.at(static_cast<std::size_t>(currentLevel));
    HeldParts::SetText(questionText, level.goal);
    correctAns = level.correctAnswers;
    wrongAns = level.wrongAnswers;
    if (QuizUI* view = QuizUI::Instance.Get()) {
        view->HANDLER_ChangeQuestionSize();
    }

    // LevelPlayable let through only levels with exactly `kAnswerCount` answers, so every answer
    // finds a place in the order and every slot is filled. With two right and two wrong answers
    // and the order 2, 0, 3, 1, the right ones go to slots 2 and 0 and the wrong ones to 3 and 1.
    const std::vector<int> order = RandomArray(0, kAnswerCount);
    correctAnsText.clear();
    std::vector<AnswerModel> slots(kAnswerCount);
    for (std::size_t i = 0; i < correctAns.size(); ++i) {
        correctAnsText.push_back(correctAns[i].value);
        slots[static_cast<std::size_t>(order[i])] = correctAns[i];
    }
    for (std::size_t i = 0; i < wrongAns.size(); ++i) {
        slots[static_cast<std::size_t>(order[correctAns.size() + i])] = wrongAns[i];
    }
    std::vector<AnswerPanel*> panels = Panels();
    for (std::size_t j = 0; j < panels.size() && j < slots.size(); ++j) {
        panels[j]->AnswerInit(slots[j]);
    }
    // Comes after the panels are filled, because Ready reads their texts to find the wrong
    // answers.
    SetState(State::Ready);
}

void QuizGame::SetAnswerButton(const std::string& label, std::function<void()> action) {
    HeldParts::SetText(answerButtonText, label);
    Bind(answerButton, std::move(action));
}

void QuizGame::SetState(State state) {
    platform::Weak<QuizGame> self(this);
    switch (state) {
        case State::Ready:
            SetHints();
            // Fills `wrongIds` for this question, so the check below must follow it.
            PromtsInit();
            // A question without wrong answers has nothing a hint could strike out.
            if (wrongIds.empty() && promtsManager) {
                promtsManager->DisablePromts();
            }
            SetAnswerButton(kAnswerLabel, [self] {
                QuizGame* game = self.Get();
                // A press with nothing ticked is ignored and the question stays open.
                if (game != nullptr && game->AnyTicked()) {
                    game->SetState(State::Answered);
                }
            });
            break;
        case State::Answered:
            if (promtsManager) {
                promtsManager->DisablePromts();
            }
            UpdateAnswerPanels();
            if (SelectedIsCorrect()) {
                correctCount += 1;
            }
            // Moved on here, so the next LevelInit already finds the new question. After the last
            // answer the index equals the run's length and the quiz completes instead of reading
            // past the levels.
            currentLevel += 1;
            SetState(currentLevel == RunLength() ? State::Completed : State::BeforeNextLevel);
            break;
        case State::BeforeNextLevel:
            if (promtsManager) {
                promtsManager->DisablePromts();
            }
            SetAnswerButton(kNextLabel, [self] {
                if (QuizGame* game = self.Get()) {
                    game->LevelInit();
                }
            });
            break;
        case State::Completed:
            if (promtsManager) {
                promtsManager->DisablePromts();
            }
            // The run stops with the last answer, not with the later press on the finish button,
            // so the time spent looking at the result is not played time.
            StopGame();
            SetAnswerButton(kFinishLabel, [self] {
                if (QuizGame* game = self.Get()) {
                    game->Finish();
                }
            });
            break;
    }
}

bool QuizGame::IsCorrectText(const std::string& text) const {
    return ArrayExtension::IndexOf(correctAnsText, text) >= 0;
}

// Stores places in the list of panels, not in `wrongAns`, since the answers were shuffled.
void QuizGame::PromtsInit() {
    promtsCount = 0;
    wrongIds.clear();
    std::vector<AnswerPanel*> panels = Panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (!IsCorrectText(panels[i]->Text())) {
            wrongIds.push_back(static_cast<int>(i));
        }
    }
}

// Marks every panel by whether its own answer is right, ticked or not, so the player sees the full
// solution.
void QuizGame::UpdateAnswerPanels() {
    for (AnswerPanel* panel : Panels()) {
        panel->SetInteractable(false);
        panel->SetState(IsCorrectText(panel->Text()) ? AnswerState::Correct : AnswerState::Wrong);
    }
}

bool QuizGame::AnyTicked() const {
    for (AnswerPanel* panel : Panels()) {
        if (panel->IsTicked()) {
            return true;
        }
    }
    return false;
}

// All right answers must be ticked and no wrong one. With two right answers, ticking both gives 2
// == 2 and passes, ticking one gives 1 and fails, and one wrong tick fails at once.
bool QuizGame::SelectedIsCorrect() const {
    std::size_t ticked = 0;
    for (AnswerPanel* panel : Panels()) {
        if (!panel->IsTicked()) {
            continue;
        }
        if (!IsCorrectText(panel->Text())) {
            return false;
        }
        ++ticked;
    }
    return ticked == correctAns.size();
}

// Strikes out one random wrong answer for each hint. With `wrongIds` 1 and 3, a pick of 1 disables
// the panel at place 3 and leaves only 1 for the next hint.
void QuizGame::PromtEvent(bool payStatus) {
    if (!promtsManager) {
        return;
    }
    if (!payStatus || wrongIds.empty()) {
        promtsManager->DisablePromts();
        return;
    }
    const int pick = platform::Random::Range(0, static_cast<int>(wrongIds.size()));
    const int place = wrongIds[static_cast<std::size_t>(pick)];
    // Removed so that a later hint cannot spend itself on an answer already struck out.
    wrongIds.erase(wrongIds.begin() + pick);
    std::vector<AnswerPanel*> panels = Panels();
    if (place >= 0 && static_cast<std::size_t>(place) < panels.size()) {
        panels[static_cast<std::size_t>(place)]->SetState(AnswerState::Disabled);
    }
    promtsCount += 1;
    // After the last wrong answer is gone another hint would have nothing to reveal.
    if (promtsCount == static_cast<int>(wrongAns.size())) {
        promtsManager->DisablePromts();
    }
}

void QuizGame::Finish() {
    // A test is finished once, however often the button is pressed.
    SetAnswerButton(kFinishLabel, [] {});
    // Both counts become floats first, as whole-number division would give 0 for anything short of
    // a full score; 7 of 10 gives 0.7.
    const float share = static_cast<float>(correctCount) / static_cast<float>(RunLength());
    // A share of exactly `kWinShare` wins.
    if (share < kWinShare) {
        if (levelId) {
            // A lost quiz also stores a level: its number of right answers replaces the value held
            // before.
            levelId->SetValue(static_cast<float>(correctCount));
        }
        LoseGame(std::nullopt, share);
        return;
    }
    WinGame(share);
}
