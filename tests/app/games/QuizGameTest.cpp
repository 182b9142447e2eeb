// The quiz on the simulated clock: ticking and confirming, the key after each answer, the
// finish rule, hints and the screen presets.

#include <set>

#include "app/games/GamesFixture.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "ui/ColumnGrid.h"

namespace {

using AnswerState = AnswerPanel::AnswerState;

// Adds what the quiz tests share: finding an answer by its text, reading the button's label and
// playing a run to its end. The answer button has two roles, confirming the ticks and then moving
// on, so each question takes two taps.
class QuizGameTest : public GamesFixture {
protected:
    // Compares the whole text and returns null when the current question has no such answer.
    // Callers dereference the result at once, so they have to know which question is shown.
    AnswerPanel* PanelWith(const std::string& text) {
        for (const auto& panel : Quiz().answerPanels) {
            if (panel->Text() == text) {
                return panel.Get();
            }
        }
        return nullptr;
    }
    // The label tells the phase: "Ответить" before an answer, "Следующий вопрос" after it,
    // "Закончить тест" after the last one.
    std::string Label() { return TextOf(Quiz().answerButtonText); }
    // Plays a whole run with `right` questions answered right, then finishes it.
    void PlayRun(int right) {
        // The right answers come first: with a run of 4 and right at 3, rounds 0 to 2 are right
        // and round 3 is wrong. The second tap of a round moves on, and in the last round it
        // finishes the test.
        for (int i = 0; i < GameFrame::RunLength(); ++i) {
            Answer(i < right);
            harness.Tap(Quiz().answerButton);
        }
    }
};

TEST_F(QuizGameTest, FourAnswersInRandomPlacesAndNothingTickedDoesNothing) {
    OpenQuiz(QuizOf(5));
    EXPECT_EQ(Label(), "Ответить");
    ASSERT_EQ(Quiz().answerPanels.size(), 4u);
    std::set<std::string> texts;
    for (const auto& panel : Quiz().answerPanels) {
        texts.insert(panel->Text());
        EXPECT_EQ(panel->State(), AnswerState::UnSelect);
    }
    // A set drops repeats, so four texts mean that no answer is shown twice.
    EXPECT_EQ(texts.size(), 4u);
    const std::string question = TextOf(Quiz().questionText);

    harness.Tap(Quiz().answerButton);
    EXPECT_EQ(Label(), "Ответить");
    EXPECT_EQ(TextOf(Quiz().questionText), question);
    for (const auto& panel : Quiz().answerPanels) {
        EXPECT_EQ(panel->State(), AnswerState::UnSelect);
    }

    // The right answer does not keep one place: over the run it shows in more than one.
    std::set<std::size_t> places;
    // Five rounds are the whole run, so the last tap finishes it.
    for (int i = 0; i < 5; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            if (Quiz().answerPanels[j]->Text().rfind("Верно", 0) == 0) {
                places.insert(j);
            }
        }
        Answer(true);
        harness.Tap(Quiz().answerButton);
    }
    // With even odds, five questions would share one place in 4 × (1/4)^5, or 1 in 256 runs; the
    // seed from SetUp keeps the outcome the same each time.
    EXPECT_GT(places.size(), 1u);
}

TEST_F(QuizGameTest, AQuestionWithTwoRightAnswersNeedsBothAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<std::string> ticked;
        bool right;
    };
    for (const Case& c :
         {Case{"one of two", {"Верно 1.0"}, false}, Case{"both", {"Верно 1.0", "Верно 1.1"}, true},
          Case{"both and a wrong one", {"Верно 1.0", "Верно 1.1", "Неверно 1.2"}, false}}) {
        SCOPED_TRACE(c.name);
        GameModel model = QuizOf(5, 60, 2);
        for (LevelModel& level : model.levels) {
            // The run may draw any level first, so all of them become question 1; otherwise
            // PanelWith("Верно 1.0") could find nothing.
            level = Question(1, 2);
        }
        OpenQuiz(model);
        for (const std::string& text : c.ticked) {
            TickAnswer(*PanelWith(text));
            EXPECT_EQ(PanelWith(text)->State(), AnswerState::Selected);
            EXPECT_EQ(PanelWith(text)->answerText->color, Theme::kPrimary);
        }
        harness.Tap(Quiz().answerButton);
        // Only the exact set of right answers counts: one of two, or both with a wrong one added,
        // leaves the count at 0.
        EXPECT_EQ(Quiz().correctCount, c.right ? 1 : 0);
        // Leaves the quiz so that the next case opens it afresh from the list.
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

TEST_F(QuizGameTest, AfterAnAnswerTheKeyShowsAndNoAnswerCanBeTicked) {
    // Two right and two wrong answers, so both sides of the key are checked on more than one
    // panel.
    OpenQuiz(QuizOf(5, 60, 2));
    Answer(false);
    EXPECT_EQ(Label(), "Следующий вопрос");
    for (const auto& panel : Quiz().answerPanels) {
        const bool right = panel->Text().rfind("Верно", 0) == 0;
        // Answer(false) ticked a single wrong panel, yet the state follows whether the answer is
        // right, not whether it was ticked.
        EXPECT_EQ(panel->State(), right ? AnswerState::Correct : AnswerState::Wrong);
        EXPECT_EQ(panel->correctMark->ActiveSelf(), right);
        EXPECT_EQ(panel->wrongMark->ActiveSelf(), !right);
        EXPECT_EQ(panel->outline->effectColor, right ? Theme::kPrimary : Theme::kAnswerWrong);
        EXPECT_FALSE(panel->toggle->interactable);
    }
    // A snapshot of the key, taken before the touch below, to show that the touch changes nothing.
    const std::vector<std::string> key = [&] {
        std::vector<std::string> states;
        for (const auto& panel : Quiz().answerPanels) {
            states.push_back(AnswerPanel::StateName(panel->State()));
        }
        return states;
    }();
    TickAnswer(*Quiz().answerPanels[0]);
    EXPECT_EQ(AnswerPanel::StateName(Quiz().answerPanels[0]->State()), key[0]);

    harness.Tap(Quiz().answerButton);
    EXPECT_EQ(Label(), "Ответить");
    // Levels count from 0, so 1 is the second question.
    EXPECT_EQ(Quiz().currentLevel, 1);
    for (const auto& panel : Quiz().answerPanels) {
        EXPECT_EQ(panel->State(), AnswerState::UnSelect);
        EXPECT_TRUE(panel->toggle->interactable);
        EXPECT_FALSE(panel->toggle->IsOn());
    }
}

TEST_F(QuizGameTest, TheLastQuestionStopsTheClockAndFinishesTheTest) {
    OpenQuiz(QuizOf(5, 60));
    for (int i = 0; i < 5; ++i) {
        Answer(true);
        // The tap after the fifth answer is held back, so the run stays on its last question,
        // answered but not finished.
        if (i < 4) {
            harness.Tap(Quiz().answerButton);
        }
    }
    EXPECT_EQ(Label(), "Закончить тест");
    const std::string time = TextOf(Quiz().timeText);
    // Five seconds are 300 frames, enough for a running clock to show a different time.
    Advance(5);
    EXPECT_EQ(TextOf(Quiz().timeText), time);
    // The dialog waits for the finishing tap; the last answer alone does not open it.
    EXPECT_EQ(harness.ShownDialog(), "");
    harness.Tap(Quiz().answerButton);
    EXPECT_EQ(harness.ShownDialog(), "winModal");
}

// With four questions a run: three right is a win at 75 % (a won run counts as reached in
// full), two right a loss at 50 % that stores 2 even over a higher level reached.
TEST_F(QuizGameTest, ThreeQuartersRightWin) {
    SetRunLength(4);
    struct Case {
        int right;
        float storedBefore;
        const char* dialog;
        const char* percent;
        float storedAfter;
    };
    for (const Case& c :
         {Case{3, 0, "winModal", "75/100%", 4}, Case{2, 4, "loseModal", "50/100%", 2},
          Case{4, 2, "winModal", "100/100%", 4}}) {
        SCOPED_TRACE(c.right);
        // Stored before the game opens, so each case starts from its own level and not from what
        // the previous case left.
        StoreLevel(c.storedBefore);
        // Six questions for a run of four, so the percentage has to be taken from the run: 3 right
        // is 75 %, where 3 of 6 would be 50 %.
        OpenQuiz(QuizOf(6));
        PlayRun(c.right);
        ASSERT_EQ(harness.ShownDialog(), c.dialog);
        const bool won = std::string(c.dialog) == "winModal";
        const auto& percent =
            won ? harness.Modal().winModal.percentText : harness.Modal().loseModal.percentText;
        EXPECT_TRUE(Shown(percent));
        EXPECT_EQ(TextOf(percent), c.percent);
        EXPECT_EQ(StoredLevel(), c.storedAfter);
        // The dialog is hidden before the screen is left, so the next case does not find the old
        // one still shown.
        harness.Modal().HideUI();
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

TEST_F(QuizGameTest, EachHintStrikesOutAnotherWrongAnswer) {
    OpenQuiz(QuizOf(5));
    std::set<std::string> struck;
    // Four answers with one right leave three to strike out, hence three hints.
    for (int hint = 0; hint < 3; ++hint) {
        ASSERT_TRUE(Interactable(Quiz().promtButton)) << hint;
        harness.Tap(Quiz().promtButton);
        for (const auto& panel : Quiz().answerPanels) {
            if (panel->State() == AnswerState::Disabled) {
                struck.insert(panel->Text());
                EXPECT_TRUE(panel->wrongMark->ActiveSelf());
                EXPECT_FALSE(panel->toggle->interactable);
            }
        }
        // The set ignores answers struck by earlier hints, so growing to hint + 1 means that this
        // hint struck exactly one new answer.
        EXPECT_EQ(struck.size(), static_cast<std::size_t>(hint + 1));
    }
    for (const std::string& text : struck) {
        EXPECT_EQ(text.rfind("Неверно", 0), 0u);
    }
    // No wrong answer is left, so a fourth hint cannot be asked for.
    EXPECT_FALSE(Interactable(Quiz().promtButton));
    // The requests may arrive some frames after the taps, so this steps until the server has seen
    // one POST per hint.
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo("POST", PromptPath()) == 3; }));
    // The right answer is all that is left to tick.
    Answer(true);
    EXPECT_EQ(Quiz().correctCount, 1);
}

TEST_F(QuizGameTest, TallAndShortScreensPlaceTheBlocksDifferently) {
    struct Case {
        const char* name;
        int width;
        int height;
        QuizUISettings::Preset preset;
    };
    for (const Case& c : {Case{"2 : 1", 400, 800, QuizUISettings::kTall},
                          Case{"16 : 9", 360, 640, QuizUISettings::kShort}}) {
        SCOPED_TRACE(c.name);
        // The size is set before the quiz opens, so the placement is chosen for this screen: 800 /
        // 400 is 2, 640 / 360 about 1.78.
        platform::Screen::SetSize(c.width, c.height);
        OpenQuiz(QuizOf(5));
        const QuizUISettings& settings = quiz->quizUISettings;
        // Presets hold distances downward from the top, while the anchored y grows upward, hence
        // the minus sign.
        EXPECT_EQ(settings.buttonContainer->AnchoredPosition().y, -c.preset.buttonContainer);
        EXPECT_EQ(settings.headButtonsContainer->AnchoredPosition().y,
                  -c.preset.headButtonsContainer);
        EXPECT_EQ(settings.textContainer->AnchoredPosition().y, -c.preset.textContainer);
        EXPECT_EQ(settings.answersContainer->AnchoredPosition().y, -c.preset.answersContainer);
        EXPECT_EQ(settings.answersGrid->Spacing().y, c.preset.answersSpacing);
        EXPECT_EQ(settings.answersGrid->Spacing().x, 12);

        // The question fills what is left between its top and the answers, less a margin.
        harness.StepFrames(1);
        const platform::Rect question = quiz->questionTransform->WorldRect();
        const platform::Rect answers = settings.answersContainer->WorldRect();
        // World y grows downward, so answers.y - question.y is the room between the two tops. The
        // preset's margin is added with its sign.
        EXPECT_NEAR(answers.y - question.y + c.preset.questionMargin, quiz->questionHeight, 0.5f);
        EXPECT_NEAR(question.height, quiz->questionHeight, 0.5f);
        EXPECT_GT(quiz->questionHeight, 50);
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

}  // namespace

namespace {

// Resized during a run, a short window keeps the short phone's placement and scrolls it: the
// answers share its width, the question keeps its room, and the answer button is reached by
// scrolling; grown again, nothing scrolls and the question takes the taller room.
TEST_F(QuizGameTest, AShortWindowScrollsThePhonesPlacement) {
    // The screens end at the tab bar, as the main scene places them.
    tab->GetComponent<platform::RectTransform>()->SetStretch({.bottom = 72});
    OpenQuiz(QuizOf(5));
    harness.StepFrames(1);
    // Measured at the full 390 by 844, to compare with after the window has shrunk and grown
    // again.
    const float tallQuestion = quiz->questionHeight;
    const auto rectOf = [](const platform::Component& part) {
        return part.GetObject().GetComponent<platform::RectTransform>()->WorldRect();
    };

    platform::Screen::SetSize(360, 560);
    // Two frames let the new size work through the layout before any rectangle is read.
    harness.StepFrames(2);
    platform::ScrollRect& scroll = *quiz->scroll;
    const platform::Rect view = scroll.viewport->WorldRect();
    // The content keeps this height although the view is shorter, and the difference is what
    // scrolls.
    EXPECT_NEAR(scroll.content->WorldRect().height, QuizUI::kShortestArea, 0.5f);
    EXPECT_EQ(quiz->quizUISettings.answersGrid->Spacing().y, QuizUISettings::kShort.answersSpacing);
    EXPECT_GT(quiz->questionHeight, 50);
    EXPECT_NEAR(rectOf(*quiz->questionTransform).height, quiz->questionHeight, 0.5f);
    for (const auto& panel : Quiz().answerPanels) {
        const platform::Rect rect = rectOf(*panel);
        EXPECT_TRUE(rect.x >= view.x && rect.x + rect.width <= view.x + view.width) << rect.x;
    }
    // Without this check the one after scrolling could pass on a button that had been in view all
    // along.
    EXPECT_GT(rectOf(*Quiz().answerButton).y + rectOf(*Quiz().answerButton).height,
              view.y + view.height)
        << "the button is below the view until it scrolls";
    // Position 0 is the bottom end of the content.
    scroll.SetVerticalNormalizedPosition(0);
    harness.StepFrames(1);
    const platform::Rect button = rectOf(*Quiz().answerButton);
    EXPECT_LE(button.y + button.height, view.y + view.height + 0.5f);
    // Touch points are read from the panels' current rectangles, so this also shows that ticking
    // works while the content is scrolled.
    Answer(true);
    EXPECT_EQ(Quiz().correctCount, 1);

    platform::Screen::SetSize(390, 844);
    harness.StepFrames(2);
    EXPECT_NEAR(scroll.content->WorldRect().height, scroll.viewport->WorldRect().height, 0.5f);
    // Exact equality, because the same size has to give back the same layout with nothing left
    // over from the short window.
    EXPECT_EQ(quiz->questionHeight, tallQuestion);
}

}  // namespace
