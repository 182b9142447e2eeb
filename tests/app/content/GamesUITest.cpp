/*
 * Drives a lesson's games list from lesson JSON to what its entries show and what a tap on them
 * opens. A test publishes a lesson to the container, sets which games are available and finished,
 * opens the list and then reads the entries through the pool objects. The level reached in a game
 * comes from the preference store, under a key made of the profile and the game's uuid. An open
 * list is rendered again by Refresh, by a newly published lesson set, or by coming back from a
 * game.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/content/CatalogueFixture.h"
#include "content/GamePanel.h"
#include "content/MyProgressBar.h"
#include "games/BaldaGame.h"
#include "games/BaldaUI.h"
#include "games/QuizGame.h"
#include "games/QuizUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "text/Transliteration.h"
#include "ui/FloatHashed.h"
#include "ui/Loader.h"
#include "ui/StoreKeys.h"

namespace {

using nlohmann::json;

constexpr std::uint32_t kLessonId = 301;

// Builds one game as the backend's JSON. Goals count from 1, so levels = 2 gives "Уровень 1" and
// "Уровень 2", and levels = 0 leaves an empty list.
json Game(const std::string& uuid, const std::string& type, int levels) {
    json list = json::array();
    // Levels the games can play: a word for the grid, four answers for the quiz.
    const json answer = {{"value", "Ответ"}, {"image", {{"path", ""}}}};
    for (int i = 0; i < levels; ++i) {
        list.push_back({{"goal", "Уровень " + std::to_string(i + 1)},
                        {"answers", {"КОТ"}},
                        {"correctAnswers", {answer}},
                        {"wrongAnswers", {answer, answer, answer}}});
    }
    return {{"gameType", type}, {"uuid", uuid}, {"answerTimeInSeconds", 60}, {"levels", list}};
}

class GamesUITest : public CatalogueFixture {
protected:
    // Publishes the lesson as the container's only lesson and makes it the current one.
    void Publish(json lesson) {
        // The map is filled and CurrentLessonId set before SetValue, because an open games list
        // renders as soon as the value changes and must find the current lesson in the set.
        auto set = std::make_shared<OrderedMap<std::uint32_t, LessonModel>>();
        LessonModel model = LessonModel::FromJson(lesson);
        set->Add(model.id, model);
        container->CurrentLessonId = model.id;
        container->Lessons.SetValue(set);
    }
    // The fixed title is what the header and analytics checks compare with. The "games" key is
    // present in the result, even for an empty or null argument.
    static json LessonWith(json games) {
        json lesson = Lesson(kLessonId);
        lesson["title"] = "Что изучает фармакология";
        lesson["games"] = std::move(games);
        return lesson;
    }
    // Switches to the games list as the lesson's games button does.
    void OpenGames() {
        // The list is built from the container's current lesson, so the tests publish before they
        // call this. One frame passes before the caller reads or taps entries.
        ShowTab();
        HomeManagerUI::menuManager->GoToScreenOfType<GamesState>();
        games->GamesInit();
        harness.StepFrames(1);
    }
    void SetAvailable(std::vector<std::string> available, std::vector<std::string> finished = {}) {
        // The game lists are written into the progress after SetProgress, and both are replaced by
        // each call. Leaving out the second argument therefore clears the finished games of an
        // earlier call.
        SetProgress({kLessonId});
        harness.ProfileHolder().progress->availableGames = std::move(available);
        harness.ProfileHolder().progress->finishedGames = std::move(finished);
    }
    // The reference names a pooled entry and not a game: after another render the same entry may
    // show a different one. at() throws for an index past the shown entries, so a missing entry
    // fails the test here.
    GamePanel& Entry(std::size_t index) {
        return *games->poolObjects.at(index)->GetObject().GetComponent<GamePanel>();
    }
    platform::Weak<platform::Button> EntryButton(std::size_t index) {
        return Entry(index).GetObject().GetComponent<platform::Button>();
    }
    // An entry without a sprite gives an empty name, so a missing picture fails as a plain
    // mismatch and not as a null access.
    static std::string Picture(const GamePanel& entry) {
        const auto& sprite = entry.logo->sprite;
        return sprite ? sprite->Name() : "";
    }
};

// Five levels are the least a game needs to be listed: "g-short" with 4 drops out, and three of
// the four remain. The position among the shown games also numbers the click event, which is why
// the quiz is expected under #2.
TEST_F(GamesUITest, GamesWithTooFewLevelsAreHiddenAndTheRestNumberedAsShown) {
    Publish(LessonWith({Game("g-word", "BALDA", 5), Game("g-short", "BALDA", 4),
                        Game("g-quiz", "QUIZ", 6), Game("g-other", "PUZZLE", 5)}));
    SetAvailable({"g-word", "g-short", "g-quiz", "g-other"});
    OpenGames();
    ASSERT_EQ(games->poolObjects.size(), 3u);
    EXPECT_EQ(games->poolObjects[0]->GetObject().Name(), "GamePanel(Pool)");
    EXPECT_EQ(games->gamesHead.backButtonText->GetText(), "Что изучает фармакология");
    EXPECT_EQ(games->videoPanelHeader->GetText(), "Что изучает фармакология");
    EXPECT_FALSE(games->viewContainer.loader->GetObject().ActiveSelf());

    struct Shown {
        const char* uuid;
        const char* type;
        const char* title;
        const char* picture;
    };
    const GamePanel& unknown = Entry(2);
    const Shown expected[] = {
        {"g-word", "Собери слово", "Поиск слов", "Images/balda"},
        {"g-quiz", "Викторина", "Викторина", "Images/quiz"},
        // A kind the application does not know keeps what the template shows.
        {"g-other", "Игра", "Мини-игра", "Images/placeholder"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].uuid);
        EXPECT_EQ(Entry(i).model.uuid, expected[i].uuid);
        EXPECT_EQ(Entry(i).Type(), expected[i].type);
        EXPECT_EQ(Entry(i).Title(), expected[i].title);
        EXPECT_EQ(Picture(Entry(i)), expected[i].picture);
    }
    EXPECT_EQ(Entry(0).Description(), GamePanel::kBalda.description);
    EXPECT_EQ(Entry(1).Description(), "Проверьте себя, пройдя тест-викторину за отведенное время.");
    // Entry 2 shows an unknown kind, so its description is the template's own text. It is kept
    // here because entry 0, which now shows the word grid, is compared with it after being reused.
    const std::string templateDescription = unknown.Description();

    // The quiz is the second game shown, though the third of the lesson.
    harness.Tap(EntryButton(1));
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<QuizState>());
    EXPECT_EQ(quiz->quizGame->model.uuid, "g-quiz");
    EXPECT_EQ(quiz->quizHead.header->GetText(), "Викторина");
    const auto clicks = EventsNamed("Clicking on game #2");
    ASSERT_EQ(clicks.size(), 1u);
    // The title is sent transliterated, while the id, uuid and type go out as they are. The id is
    // widened to a 64-bit integer for the comparison.
    EXPECT_EQ(clicks[0].params,
              (platform::AnalyticsParams{
                  {"Lesson Title", Transliteration::Front("Что изучает фармакология")},
                  {"Lesson Id", std::int64_t{kLessonId}},
                  {"Game Id ", std::string("g-quiz")},
                  {"Game Type", std::string("QUIZ")}}));
    harness.Tap(quiz->quizHead.prevStateButton);
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<GamesState>());

    harness.Tap(EntryButton(0));
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<BaldaState>());
    EXPECT_EQ(balda->baldaGame->model.uuid, "g-word");
    EXPECT_EQ(balda->baldaHead.header->GetText(), "Поиск слов");
    // Going back to the list matters for the next tap, which needs the entries on screen again.
    HomeManagerUI::menuManager->GoToPreviousScreen();

    // Another kind sends its event and opens nothing.
    harness.Tap(EntryButton(2));
    EXPECT_EQ(EventsNamed("Clicking on game #3").size(), 1u);
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<GamesState>());

    // The entry that showed the word grid, taken again for an unknown kind, does not keep it.
    games->games->SetValue({GameModel::FromJson(Game("g-other", "PUZZLE", 5))});
    ASSERT_EQ(games->poolObjects.size(), 1u);
    EXPECT_EQ(Entry(0).Type(), "Игра");
    EXPECT_EQ(Entry(0).Title(), "Мини-игра");
    EXPECT_EQ(Entry(0).Description(), templateDescription);
    EXPECT_EQ(Picture(Entry(0)), "Images/placeholder");
}

// The lock follows the list of available games, and the play text follows the stored level,
// independently of each other: the locked game with level 2 still says "Играть снова".
TEST_F(GamesUITest, LevelsMarksAndLocksOfOneReusedEntry) {
    Publish(LessonWith({Game("g-1", "BALDA", 5)}));
    struct Case {
        const char* name;
        std::optional<float> stored;
        bool available;
        bool finished;
        const char* levelText;
        float bar;
        const char* play;
    };
    // The order counts. A stored level stays in the preferences for the following cases, so
    // "nothing stored" has to come first, and "not available" has to come before a case that is
    // open again.
    const Case cases[] = {
        {"nothing stored", std::nullopt, true, false, "0 из 5 Пройдено", 0, "Играть"},
        {"one level won", 1, true, false, "1 из 5 Пройдено", 1, "Играть снова"},
        {"not available", 2, false, false, "2 из 5 Пройдено", 2, "Играть снова"},
        // The pooled entry that was locked shows the available game without the lock.
        {"a fraction", 2.5f, true, false, "2.5 из 5 Пройдено", 2.5f, "Играть снова"},
        {"finished", 5, true, true, "5 из 5 Пройдено", 5, "Играть снова"},
        // The text shows what is stored; the bar stops at full.
        {"above the maximum", 7, true, false, "7 из 5 Пройдено", 5, "Играть снова"},
    };
    // Writes under the key that the entry reads its level from, as if the game had stored it.
    FloatHashed level(StoreKeys::GameLevel(kProfileId, "g-1"));
    bool opened = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            level.SetValue(*c.stored);
        }
        SetAvailable(c.available ? std::vector<std::string>{"g-1"} : std::vector<std::string>{},
                     c.finished ? std::vector<std::string>{"g-1"} : std::vector<std::string>{});
        // The first pass opens the screen. Later passes only refresh the open list, so the one
        // pooled entry is drawn again with the new level and marks.
        if (!opened) {
            OpenGames();
            opened = true;
        } else {
            games->Refresh();
            harness.StepFrames(1);
        }
        ASSERT_EQ(games->poolObjects.size(), 1u);
        GamePanel& entry = Entry(0);
        EXPECT_EQ(entry.progressBar->Text(), c.levelText);
        EXPECT_FLOAT_EQ(entry.progressBar->Progress(), c.bar);
        EXPECT_EQ(entry.startButtonText->GetText(), c.play);
        EXPECT_EQ(entry.lockPanel->ActiveSelf(), !c.available);
        EXPECT_EQ(entry.completeObject->ActiveSelf(), c.finished);

        // Events pile up over the cases, so the count is taken before the tap: an available game
        // adds one, a locked one adds none.
        const std::size_t clicks = EventsNamed("Clicking on game #1").size();
        harness.Tap(EntryButton(0));
        EXPECT_EQ(EventsNamed("Clicking on game #1").size(), clicks + (c.available ? 1 : 0));
        EXPECT_EQ(HomeManagerUI::menuManager->IsCurrent<BaldaState>(), c.available);
        // A locked game opened no screen, so going back then would leave the games list itself.
        if (c.available) {
            HomeManagerUI::menuManager->GoToPreviousScreen();
            harness.StepFrames(1);
        }
    }
}

// Four kinds of lesson data must end alike: no entries, the loader hidden and the empty note
// shown. In the last case the games exist, but 4 and 0 levels are below the limit.
TEST_F(GamesUITest, ALessonWithoutPlayableGamesShowsAnEmptyListWithoutTheLoader) {
    struct Case {
        const char* name;
        std::optional<json> games;  // none: the key is missing
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"null", json()},
        {"empty", json::array()},
        {"too few levels", json::array({Game("g-1", "BALDA", 4), Game("g-2", "QUIZ", 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json lesson = LessonWith(json::array());
        // LessonWith writes the key, so the missing case has to erase it. The null case differs
        // from it: there the key is present and holds null.
        if (c.games) {
            lesson["games"] = *c.games;
        } else {
            lesson.erase("games");
        }
        Publish(lesson);
        OpenGames();
        EXPECT_TRUE(games->poolObjects.empty());
        EXPECT_FALSE(games->viewContainer.loader->GetObject().ActiveSelf());
        EXPECT_TRUE(games->emptyNote->ActiveSelf());
        // Leaving the list makes the next case enter it afresh with its own lesson.
        HomeManagerUI::menuManager->GoToPreviousScreen();
    }
}

TEST_F(GamesUITest, FollowsTheContainersLessonsWhileShownAndAlwaysUsesTheList) {
    // The grid choice is stored before the list opens, because the games list has to override it:
    // the entry lies under the list layout, and the stored value itself turns into "List".
    platform::PreferenceStore::Instance().SetString("ViewType_HASHED_viewType", "Grid");
    Publish(LessonWith({Game("g-1", "BALDA", 5)}));
    SetAvailable({"g-1", "g-2"});
    OpenGames();
    ASSERT_EQ(games->poolObjects.size(), 1u);
    EXPECT_EQ(games->poolObjects[0]->GetObject().Parent(), games->viewContainer.listLayout.Get());
    EXPECT_EQ(platform::PreferenceStore::Instance().GetString("ViewType_HASHED_viewType"), "List");

    // A fresh lesson set (the hourly refresh, a page) renders the lesson's games again.
    Publish(LessonWith({Game("g-1", "BALDA", 5), Game("g-2", "QUIZ", 5)}));
    EXPECT_EQ(games->poolObjects.size(), 2u);

    // Coming back from a game renders the entries with the level it stored.
    harness.Tap(EntryButton(1));
    ASSERT_TRUE(HomeManagerUI::menuManager->IsCurrent<QuizState>());
    FloatHashed(StoreKeys::GameLevel(kProfileId, "g-2")).SetValue(3);
    harness.Tap(quiz->quizHead.prevStateButton);
    EXPECT_EQ(Entry(1).progressBar->Text(), "3 из 5 Пройдено");

    // Once the list is left, a new set no longer reaches it.
    harness.Tap(games->gamesHead.prevStateButton);
    Publish(LessonWith(json::array()));
    // The two old entries remain. Had the list still been listening, the lesson without games
    // would have emptied it.
    EXPECT_EQ(games->poolObjects.size(), 2u);
}

}  // namespace
