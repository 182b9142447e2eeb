/*
 * Builds the home tab with both games in it and lets a test play them by touch. SetUp scripts the
 * server and the profile first, builds the screens on a switched-off tab, then switches it on and
 * steps a frame. A test makes a model with the static builders, passes it to OpenBalda or
 * OpenQuiz, and acts through queued pointer events, with frames stepped between them so that the
 * simulated clock moves on. Results are read back from the game objects, the stored level and the
 * requests the server recorded.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/Config.h"
#include "backend/GameModel.h"
#include "backend/NetworkManager.h"
#include "data/DataContainer.h"
#include "data/ImageLoader.h"
#include "data/Profile.h"
#include "games/BaldaGame.h"
#include "games/BaldaState.h"
#include "games/BaldaUI.h"
#include "games/LetterPanel.h"
#include "games/QuizGame.h"
#include "games/QuizState.h"
#include "games/QuizUI.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "ui/FloatHashed.h"
#include "ui/HomeManagerUI.h"
#include "ui/ScreenView.h"
#include "ui/TouchManager.h"
#include "ui/UIState.h"

// What the games come back to: a plain screen standing in for the games list.
class GamesListStandInUI : public ScreenView<GamesListStandInUI> {
public:
    static GamesListStandInUI& Build(platform::Object& parent) {
        return platform::UiFactory::Node(parent, "GamesListStandIn")
            .AddComponent<GamesListStandInUI>();
    }
};
class GamesListStandInState : public ViewState<GamesListStandInUI> {
public:
    explicit GamesListStandInState(GamesListStandInUI* view) : ViewState(view) {}
};

// The home tab with both game screens over a stand-in games list, the data container and the
// touch tracker, against a scripted backend. Profile 42 holds 100 coins and a progress
// record; lesson 7 is the one shown.
class GamesFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kProfileId = 42;
    static constexpr std::uint32_t kLessonId = 7;
    static constexpr const char* kUuid = "3f1e2d4c-0000-4000-8000-000000000007";

    // The image list is static and outlives a fixture, so it is emptied on both sides of a test to
    // keep entries from reaching the next one.
    GamesFixture() { ImageLoader::list.clear(); }
    ~GamesFixture() override {
        ImageLoader::list.clear();
        // Screen size is global too, and some tests change it; the next fixture expects 390 by
        // 844.
        platform::Screen::SetSize(390, 844);
        platform::Screen::ClearSafeArea();
    }

    void SetUp() override {
        // A fixed seed makes the draws of levels and answer places repeat from one run to the
        // next.
        platform::Random::Seed(7);
        harness.UseBackend(server.BaseUrl());
        harness.SetProfileId(kProfileId, 100);
        ProgressModel progress;
        progress.profileId = kProfileId;
        progress.availableLessons = {kLessonId};
        progress.availableGames = {kUuid};
        // The same record goes to the local holder and to the scripted answer, so a fetch of the
        // progress does not change what the test set up.
        harness.ProfileHolder().progress = progress;
        // Writes through the held profile's pointer, so it has to come after SetProfileId.
        ScriptProfile(100);
        server.Script(ProgressPath(), {200, progress.ToJson().dump()});
        server.Script(PromptPath(), {200, "{}"});

        platform::Object& services = platform::Object::Create("Services");
        container = &services.AddComponent<DataContainer>();
        services.AddComponent<TouchManager>();

        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        tab = &platform::UiFactory::Node(canvas, "HomeTab");
        // The tab stays off until the canvas, the screens and the root are set, so the controller
        // is not switched on half wired.
        tab->SetActive(false);
        auto& controller = tab->AddComponent<HomeManagerUI>();
        controller.canvas = tab;
        balda = &controller.AddScreen<BaldaState>(*tab);
        quiz = &controller.AddScreen<QuizState>(*tab);
        controller.AddScreen<GamesListStandInState>(*tab);
        controller.SetRoot<GamesListStandInState>();
        tab->SetActive(true);
        harness.StepFrames(1);
        // The same lesson that PromptPath and the progress record name; the three have to agree.
        container->CurrentLessonId = kLessonId;
    }

    // The run length a test plays with (the harness's settings say 5).
    void SetRunLength(int levels) {
        // Changes a copy and puts it back whole, so the other settings keep their values. Call it
        // before opening a game, since PlayRun and the run itself go by this length.
        Config config = Config::Instance();
        config.maxLevelCount = levels;
        Config::SetInstance(config);
        NetworkManager::ResetBaseUrl();
    }

    static std::string ProgressPath() {
        return "/api/v1/profiles/" + std::to_string(kProfileId) + "/progress";
    }
    static std::string PromptPath() {
        return "/api/v1/profiles/" + std::to_string(kProfileId) + "/available-lessons/" +
               std::to_string(kLessonId) + "/games/" + kUuid + "/prompt";
    }
    // Sets the balance in the held profile and in the server's answer together; changing just one
    // would let a later fetch bring the old sum back.
    void ScriptProfile(float balance) {
        harness.ProfileHolder().profile->balance = balance;
        server.Script("/api/v1/profiles/current",
                      {200, nlohmann::json{{"id", kProfileId}, {"balance", balance}}.dump()});
    }
    std::size_t RequestsTo(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& r : server.Requests()) {
            // The && binds tighter than the ?:, so a request adds 1 only when method and path both
            // match.
            count += r.method == method && r.path == path ? 1 : 0;
        }
        return count;
    }
    // Returns copies in the order the server lists them, so a test can keep them while further
    // requests come in.
    std::vector<ScriptedHttpServer::Received> PutsOfProgress() const {
        std::vector<ScriptedHttpServer::Received> puts;
        for (const auto& r : server.Requests()) {
            if (r.method == "PUT" && r.path == ProgressPath()) {
                puts.push_back(r);
            }
        }
        return puts;
    }

    // A word-grid game: one level per list of words, its goal "Уровень N".
    static GameModel WordGame(const std::vector<std::vector<std::string>>& words,
                              int seconds = 120) {
        GameModel game;
        game.gameType = "BALDA";
        game.uuid = kUuid;
        game.answerTimeInSeconds = seconds;
        for (std::size_t i = 0; i < words.size(); ++i) {
            LevelModel level;
            level.goal = "Уровень " + std::to_string(i + 1);
            level.answers = words[i];
            game.levels.push_back(level);
        }
        return game;
    }
    // Five levels alike, so whichever the run draws first hides `words`.
    static GameModel SameLevels(const std::vector<std::string>& words, int seconds = 120) {
        // Five levels fill one run at the harness's run length of 5.
        return WordGame({words, words, words, words, words}, seconds);
    }
    // `count` levels, each hiding one word of its own.
    static GameModel WordGame(int count, int seconds = 120) {
        static const std::vector<std::string> kWords = {"КОТ", "ДОМ",  "ЛЕС",  "МОРЕ", "САД",
                                                        "ЛУГ", "ПОЛЕ", "ГОРА", "РЕКА", "ЛИСТ"};
        std::vector<std::vector<std::string>> words;
        for (int i = 0; i < count; ++i) {
            // Wraps after ten words: the eleventh level hides "КОТ" again, so words are distinct
            // only for a count up to 10.
            words.push_back({kWords[static_cast<std::size_t>(i) % kWords.size()]});
        }
        return WordGame(words, seconds);
    }

    // A quiz question "Вопрос N" with its right answers "Верно N.k" and wrong ones
    // "Неверно N.k", four in all.
    static LevelModel Question(int number, int correct = 1) {
        LevelModel level;
        level.goal = "Вопрос " + std::to_string(number);
        for (int k = 0; k < 4; ++k) {
            AnswerModel answer;
            // One k numbers right and wrong answers alike: Question(1, 2) gives "Верно 1.0",
            // "Верно 1.1", "Неверно 1.2" and "Неверно 1.3". With correct at 4 or more there is no
            // wrong answer left.
            const bool right = k < correct;
            answer.value =
                (right ? "Верно " : "Неверно ") + std::to_string(number) + "." + std::to_string(k);
            (right ? level.correctAnswers : level.wrongAnswers).push_back(answer);
        }
        return level;
    }
    static GameModel QuizOf(int questions, int seconds = 60, int correct = 1) {
        GameModel game;
        game.gameType = "QUIZ";
        game.uuid = kUuid;
        game.answerTimeInSeconds = seconds;
        for (int i = 1; i <= questions; ++i) {
            game.levels.push_back(Question(i, correct));
        }
        return game;
    }

    // As the games list opens a game: the switch, then the set-up call.
    void OpenBalda(const GameModel& model) {
        HomeManagerUI::menuManager->GoToScreenOfType<BaldaState>();
        balda->Init(model);
        harness.StepFrames(1);
    }
    void OpenQuiz(const GameModel& model) {
        HomeManagerUI::menuManager->GoToScreenOfType<QuizState>();
        quiz->Init(model);
        harness.StepFrames(1);
    }
    BaldaGame& Grid() { return *balda->baldaGame; }
    QuizGame& Quiz() { return *quiz->quizGame; }

    // Seconds of game time, frame by frame.
    void Advance(double seconds) { harness.StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // A finger down on the first cell, over each of the others, up on the last: what a drag on
    // the screen and the automation driver's drag do.
    void Drag(const std::vector<LetterPanel*>& cells) {
        // A frame before the first rectangle is read lets pending layout changes settle, so the
        // touch lands where the cell now is.
        harness.StepFrames(1);
        auto& input = platform::Input::Instance();
        auto centre = [](const LetterPanel* cell) {
            return cell->GetObject().GetComponent<platform::RectTransform>()->WorldRect().Center();
        };
        // Needs at least one cell, as front() and back() are undefined on an empty vector. With a
        // single cell the loop is skipped and the drag is a plain tap.
        input.QueuePointerDown(0, centre(cells.front()));
        harness.StepFrames(1);
        for (std::size_t i = 1; i < cells.size(); ++i) {
            input.QueuePointerMove(0, centre(cells[i]));
            // One frame per move, so the finger is seen over each cell in turn and not just over
            // the last.
            harness.StepFrames(1);
        }
        input.QueuePointerUp(0, centre(cells.back()));
        harness.StepFrames(1);
    }
    // The cells of the current level's word `index`, in letter order.
    std::vector<LetterPanel*> PathOf(std::size_t index) {
        std::vector<LetterPanel*> cells;
        // at() throws for an index past the last word. The pointers are unowned and hold only
        // while these cells exist, so fetch the path again after a level change.
        for (const auto& cell : Grid().correctLetterPanels.at(index)) {
            cells.push_back(cell.Get());
        }
        return cells;
    }
    // Drags every word of the current level and waits out the alerts.
    void SolveLevel() {
        // The count is taken before the first drag, so the loop does not follow a change of level
        // that solving the last word may bring.
        const std::size_t words = Grid().answers.size();
        for (std::size_t w = 0; w < words; ++w) {
            Drag(PathOf(w));
            // The extra 0.1 s carries the clock six frames past the end of the alert before the
            // next drag.
            Advance(BaldaGame::kAlertSeconds + 0.1);
        }
    }

    // Ticks the answers whose text starts with "Верно" (or the others), then confirms.
    void Answer(bool right) {
        for (const auto& panel : Quiz().answerPanels) {
            // rfind from position 0 tests the prefix only, so "Неверно 1.2" does not count as
            // right.
            const bool correct = panel->Text().rfind("Верно", 0) == 0;
            if (correct == right) {
                TickAnswer(*panel);
                // One wrong tick is enough to fail a question, while a right answer needs every
                // right panel ticked, so only this branch stops early.
                if (!right) {
                    break;
                }
            }
        }
        harness.Tap(Quiz().answerButton);
    }
    // Presses by pointer and does not set the toggle itself, so a test can also show that a locked
    // answer ignores the touch.
    void TickAnswer(AnswerPanel& panel) {
        harness.StepFrames(1);
        const platform::Vec2 centre =
            panel.GetObject().GetComponent<platform::RectTransform>()->WorldRect().Center();
        platform::Input::Instance().QueuePointerDown(0, centre);
        harness.StepFrames(1);
        platform::Input::Instance().QueuePointerUp(0, centre);
        harness.StepFrames(1);
    }

    float StoredLevel() const {
        // The key is made from profile and game, and StoreLevel writes under the same one.
        return FloatHashed(GameFrame::LevelKey(kProfileId, kUuid)).Value();
    }
    void StoreLevel(float value) {
        FloatHashed(GameFrame::LevelKey(kProfileId, kUuid)).SetValue(value);
    }

    static bool Interactable(const platform::Weak<platform::Button>& button) {
        return button->interactable;
    }
    static std::uint8_t Alpha(const platform::Weak<platform::Image>& view) { return view->color.a; }
    static std::string TextOf(const platform::Weak<platform::Text>& text) {
        return text->GetText();
    }
    static bool Shown(const platform::Weak<platform::Text>& text) {
        return text->GetObject().ActiveInHierarchy();
    }

    // Declared before the harness and therefore destroyed after it, so the server outlives the app
    // side that talks to it.
    ScriptedHttpServer server;
    AppTestHarness harness;
    // Unowned pointers into the scene, null until SetUp has filled them.
    DataContainer* container = nullptr;
    platform::Object* tab = nullptr;
    BaldaUI* balda = nullptr;
    QuizUI* quiz = nullptr;
};
