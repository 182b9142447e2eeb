// The frame both games share, played through the quiz (its runs are quickest to drive): the
// clock and its texts, the hint threshold, what a win stores and reports, time-outs, retries
// and the levels a run draws.

#include <set>

#include "app/games/GamesFixture.h"
#include "dialogs/ModalUI.h"
#include "support/engine/LoggedErrors.h"

namespace {

// Adds what the quiz runs here need: the goals of the levels drawn, which serve to tell the levels
// apart, and a way to win a whole run.
class GameFrameTest : public GamesFixture {
protected:
    // Keeps the order of the draw, so comparing two results compares the order too; a test that
    // cares only for the levels puts them in a set.
    std::vector<std::string> Goals(const GameFrame& game) {
        std::vector<std::string> goals;
        for (const LevelModel& level : game.levels) {
            goals.push_back(level.goal);
        }
        return goals;
    }
    // Plays from the first question to the win dialog. Each question takes a right answer and then
    // a tap on the button to move on, so a run must have just begun when this is called.
    void WinQuiz() {
        for (int i = 0; i < GameFrame::RunLength(); ++i) {
            Answer(true);
            harness.Tap(Quiz().answerButton);
        }
    }
};

TEST_F(GameFrameTest, TheClockCountsDownInMinutesAndTwoDigitSeconds) {
    OpenQuiz(QuizOf(5, 90));
    // 90 seconds is 1 minute and 30; later 90 - 1 - 24 = 65 is 1 minute and 5, where the seconds
    // need their leading zero.
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 1:30");
    Advance(1);
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 1:29");
    Advance(24);
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 1:05");
    // A time below zero is shown as zero, so a clock that overshoots the end does not print a
    // minus.
    EXPECT_EQ(GameFrame::TimeText(0, -3), "Время: 0:00");
}

TEST_F(GameFrameTest, HintsNeedTenCoins) {
    // The two balances lie on either side of the limit, and exactly 10 is already enough.
    for (float balance : {9.5f, 10.0f}) {
        SCOPED_TRACE(balance);
        // The profile has to be scripted before the game opens, as the button is checked right
        // after that.
        ScriptProfile(balance);
        OpenQuiz(QuizOf(5));
        const bool enabled = balance >= 10;
        EXPECT_EQ(Interactable(Quiz().promtButton), enabled);
        EXPECT_EQ(Alpha(Quiz().promtButtonView), enabled ? 255 : 128);
        // The colour is the same for both balances; a disabled button differs in its alpha alone.
        EXPECT_EQ(Quiz().promtButtonView->color.r, 2);
        EXPECT_EQ(Quiz().promtButtonView->color.g, 97);
        EXPECT_EQ(Quiz().promtButtonView->color.b, 125);
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

TEST_F(GameFrameTest, AWinStoresTheRunAndReportsTheGameOnce) {
    // One level more than a run takes, so the 5 stored below is the length of the run and not the
    // number of levels in the game.
    OpenQuiz(QuizOf(6));
    Advance(37);
    WinQuiz();
    ASSERT_EQ(harness.ShownDialog(), "winModal");
    EXPECT_EQ(TextOf(harness.Modal().winModal.timeText), "37");
    EXPECT_EQ(StoredLevel(), 5);
    ASSERT_TRUE(harness.StepUntil([&] { return PutsOfProgress().size() == 1; }));
    const auto sent = nlohmann::json::parse(PutsOfProgress().front().body);
    EXPECT_EQ(sent["finishedGames"], nlohmann::json::array({kUuid}));
    EXPECT_EQ(sent["availableLessons"], nlohmann::json::array({kLessonId}));

    // The server now lists the game: a second win fetches the progress and sends nothing.
    ProgressModel finished = *harness.ProfileHolder().progress;
    server.Script(ProgressPath(), {200, finished.ToJson().dump()});
    AppTestHarness::Click(harness.Modal().winModal.retryButton);
    harness.StepFrames(1);
    WinQuiz();
    ASSERT_EQ(harness.ShownDialog(), "winModal");
    // The second fetch shows that the second win has reached the progress check. The wait after it
    // leaves time for a further PUT to arrive, so that a count of one means something.
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo("GET", ProgressPath()) == 2; }));
    harness.StepFor(0.3);
    EXPECT_EQ(PutsOfProgress().size(), 1u);
    EXPECT_EQ(StoredLevel(), 5);

    // Back leaves the game for the list.
    AppTestHarness::Click(harness.Modal().winModal.backButton);
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<GamesListStandInState>());
}

TEST_F(GameFrameTest, ATimeOutLosesWithoutAPercentAndKeepsTheLevelReached) {
    // A level from an earlier run. One right answer and a loss must replace it neither with 1 nor
    // with 0.
    StoreLevel(3);
    OpenQuiz(QuizOf(5, 10));
    Answer(true);
    Advance(10);
    ASSERT_EQ(harness.ShownDialog(), "loseModal");
    EXPECT_EQ(TextOf(harness.Modal().loseModal.timeText), "10");
    EXPECT_FALSE(Shown(harness.Modal().loseModal.percentText));
    EXPECT_EQ(StoredLevel(), 3);
    // The clock has stopped at 0.
    Advance(3);
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 0:00");
    EXPECT_EQ(PutsOfProgress().size(), 0u);
}

TEST_F(GameFrameTest, ARetryDrawsOtherLevelsWithTheWholeTime) {
    OpenQuiz(QuizOf(12, 20));
    const std::vector<std::string> first = Goals(Quiz());
    ASSERT_EQ(first.size(), 5u);
    // Five different goals among five levels: the draw takes no level twice.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 5u);
    Advance(20);
    ASSERT_EQ(harness.ShownDialog(), "loseModal");

    AppTestHarness::Click(harness.Modal().loseModal.retryButton);
    harness.StepFrames(1);
    EXPECT_EQ(harness.ShownDialog(), "");
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<QuizState>());
    // The retry starts from the full 20 seconds, although the clock had run out, and the step
    // below shows that it is running again.
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 0:20");
    const std::vector<std::string> second = Goals(Quiz());
    EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 5u);
    EXPECT_NE(second, first);
    Advance(1);
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 0:19");
}

TEST_F(GameFrameTest, WithoutAnAnswerTimeTheClockCountsUpAndNeverEndsTheRun) {
    // Zero and a negative time are treated alike, as no limit.
    for (int seconds : {0, -30}) {
        SCOPED_TRACE(seconds);
        OpenQuiz(QuizOf(5, seconds));
        EXPECT_EQ(TextOf(Quiz().timeText), "Время: 0:00");
        Advance(65);
        EXPECT_EQ(TextOf(Quiz().timeText), "Время: 1:05");
        EXPECT_EQ(harness.ShownDialog(), "");
        WinQuiz();
        ASSERT_EQ(harness.ShownDialog(), "winModal");
        // Without a limit the time reported is the time counted up, here 65 seconds.
        EXPECT_EQ(TextOf(harness.Modal().winModal.timeText), "65");
        // The dialog is closed by hand, because the next pass expects none to be shown while its
        // clock runs.
        harness.Modal().HideUI();
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

TEST_F(GameFrameTest, LeavingTheScreenStopsTheClock) {
    OpenQuiz(QuizOf(5, 30));
    Advance(2);
    HomeManagerUI::menuManager->GoToPreviousScreen();
    Advance(40);
    // 30 - 2 = 28 is where the clock stood on leaving. The 40 seconds after that would have been
    // enough to lose the run.
    EXPECT_EQ(TextOf(Quiz().timeText), "Время: 0:28");
    EXPECT_EQ(harness.ShownDialog(), "");
}

// Levels a game cannot show are left out of the draw; a game left with fewer than a run
// needs ends the run at once, lost without a percent, and the level reached stays.
TEST_F(GameFrameTest, GamesWithTooFewPlayableLevelsEndTheRunAtOnce) {
    // Marks a level by its goal, so that it can be recognised if it turns up in a draw.
    auto bad = [](LevelModel level) {
        level.goal = "Плохой уровень";
        return level;
    };
    LevelModel threeAnswers = Question(90);
    threeAnswers.wrongAnswers.pop_back();

    GameModel quizWithBadLevels = QuizOf(5);
    quizWithBadLevels.levels.push_back(bad(threeAnswers));
    quizWithBadLevels.levels.push_back(bad(Question(91, 0)));
    // Five levels are listed but four can be played, so the count has to be made after the bad
    // ones are left out.
    GameModel quizMissingOne = QuizOf(4);
    quizMissingOne.levels.push_back(bad(threeAnswers));

    GameModel gridWithBadLevels = WordGame(5);
    // A level whose answers are all blank has no word to hide.
    gridWithBadLevels.levels.push_back(bad(WordGame({{"", " \t"}}).levels[0]));
    // 26 letters are one more than the 25 cells of the grid.
    gridWithBadLevels.levels.push_back(bad(WordGame({{std::string(26, 'A')}}).levels[0]));
    GameModel gridMissingOne = WordGame(4);
    // Each of these words would fit alone, but 12 + 12 + 7 = 31 letters together exceed the 25
    // cells.
    gridMissingOne.levels.push_back(
        bad(WordGame({{"ДЛИННОЕСЛОВО", "ЕЩЁОДНОСЛОВО", "ИТРЕТЬЕ"}}).levels[0]));

    struct Case {
        const char* name;
        GameModel model;
        bool plays;
    };
    LoggedErrors::Expect("left out");
    LoggedErrors::Expect("levels can be played, a run needs 5");
    // Every case below must leave this 2 as it is, whether its run plays or ends at once.
    StoreLevel(2);
    for (const Case& c :
         {Case{"quiz with bad levels", quizWithBadLevels, true},
          Case{"quiz of four", QuizOf(4), false}, Case{"quiz missing one", quizMissingOne, false},
          Case{"grid with bad levels", gridWithBadLevels, true},
          Case{"grid missing one", gridMissingOne, false}}) {
        SCOPED_TRACE(c.name);
        if (c.model.gameType == "QUIZ") {
            OpenQuiz(c.model);
        } else {
            OpenBalda(c.model);
        }
        if (c.plays) {
            EXPECT_EQ(harness.ShownDialog(), "");
            // The cast gives both branches the common base type, which the conditional needs to
            // yield one reference.
            const GameFrame& game =
                c.model.gameType == "QUIZ" ? static_cast<GameFrame&>(Quiz()) : Grid();
            for (const std::string& goal : Goals(game)) {
                EXPECT_NE(goal, "Плохой уровень");
            }
        } else {
            ASSERT_EQ(harness.ShownDialog(), "loseModal");
            EXPECT_FALSE(Shown(harness.Modal().loseModal.percentText));
            // The run ended before its clock could move.
            EXPECT_EQ(TextOf(harness.Modal().loseModal.timeText), "0");
            harness.Modal().HideUI();
        }
        HomeManagerUI::menuManager->GoToPreviousScreen();
        harness.StepFrames(1);
        EXPECT_EQ(StoredLevel(), 2);
    }
}

TEST_F(GameFrameTest, ARefusedHintPurchaseTurnsTheHintsOffForTheLevel) {
    LoggedErrors::Expect("error request");
    server.Script(
        PromptPath(),
        {400, nlohmann::json{{"title", "insufficient funds on balance!"}, {"status", 400}}.dump()});
    OpenQuiz(QuizOf(5));
    harness.Tap(Quiz().promtButton);
    // The hint shows at once, before the purchase is answered.
    int struck = 0;
    // One wrong answer is struck out by the hint, and the count is taken before any wait for the
    // server's refusal.
    for (const auto& panel : Quiz().answerPanels) {
        struck += panel->State() == AnswerPanel::AnswerState::Disabled ? 1 : 0;
    }
    EXPECT_EQ(struck, 1);
    ASSERT_TRUE(harness.StepUntil([&] { return harness.ShownDialog() == "errorModal"; }));
    EXPECT_EQ(TextOf(harness.Modal().errorModal.descText), "На балансе не достаточно средств");
    EXPECT_FALSE(Interactable(Quiz().promtButton));
    EXPECT_EQ(Alpha(Quiz().promtButtonView), 128);
    // The refusal causes neither a new fetch of the profile nor a second attempt at the purchase.
    EXPECT_EQ(RequestsTo("GET", "/api/v1/profiles/current"), 1u);
    EXPECT_EQ(RequestsTo("POST", PromptPath()), 1u);
}

}  // namespace
