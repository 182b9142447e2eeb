// Both mini-games through the real binary against medlearn-server: a user opens the first
// lesson's games, plays a run to a win with the mouse's drags and taps, retries and lets the
// clock run out, and sees the game completed on the games list and in the progress the server
// holds. The test reads the words and right answers from the lesson's record on the server,
// and the letters and answer texts from the application's tree; it pictures the games into
// screenshots/ beside the tour.

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

constexpr const char* kScreens = "MainCanvas/SafeArea/Tabs/HomeTab/Screens";
constexpr const char* kPhone = "9162000001";

// The node's children, in the tree itself (value() would hand out a copy).
const json& ChildrenOf(const json& node) {
    static const json none = json::array();
    const auto children = node.find("children");
    return children != node.end() && children->is_array() ? *children : none;
}

const json* FindNamed(const json& node, const std::string& name) {
    if (node.value("name", "") == name) {
        return &node;
    }
    for (const json& child : ChildrenOf(node)) {
        if (const json* found = FindNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::string TextIn(const json& node) {
    for (const json& component : node.value("components", json::array())) {
        if (component.value("type", "") == "Text") {
            return component.value("text", "");
        }
    }
    return "";
}

std::string StateOf(const json& node, const std::string& type) {
    for (const json& component : node.value("components", json::array())) {
        if (component.value("type", "") == type) {
            return component.value("state", "");
        }
    }
    return "";
}

// The word's code points, each on its own.
std::vector<std::string> Letters(const std::string& word) {
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < word.size();) {
        const auto lead = static_cast<unsigned char>(word[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        letters.push_back(word.substr(i, length));
        i += length;
    }
    return letters;
}

class GamesE2eTest : public AppServerFixture {
protected:
    // A picture of the screen for review, beside the tour's in screenshots/.
    void Picture(AppProcess& app, const std::string& name) {
        const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        app.Frames(2);
        ExpectOk(app.Screenshot(dir / (name + ".png")));
    }
    // The window becomes width × height, as a user's resize would.
    void Resize(AppProcess& app, int width, int height) {
        ExpectOk(app.Send({{"cmd", "resize"}, {"width", width}, {"height", height}}));
        app.Frames(2);
    }
    // The target lies wholly inside what the screens show: the safe area above the tab bar.
    void ExpectInView(AppProcess& app, const json& target) {
        const json screens = app.Get(AppProcess::Path(kScreens))["node"]["rect"];
        const json safe = app.Send({{"cmd", "screen"}})["safeArea"];
        const json rect = app.Get(target)["node"]["rect"];
        ASSERT_TRUE(screens.is_array() && safe.is_array() && rect.is_array()) << target.dump();
        const float top = std::max(screens[1].get<float>(), safe[1].get<float>());
        const float bottom = std::min(screens[1].get<float>() + screens[3].get<float>(),
                                      safe[1].get<float>() + safe[3].get<float>());
        const float left = std::max(screens[0].get<float>(), safe[0].get<float>());
        const float right = std::min(screens[0].get<float>() + screens[2].get<float>(),
                                     safe[0].get<float>() + safe[2].get<float>());
        const float x = rect[0].get<float>();
        const float y = rect[1].get<float>();
        EXPECT_TRUE(x >= left - 0.5f && y >= top - 0.5f &&
                    x + rect[2].get<float>() <= right + 0.5f &&
                    y + rect[3].get<float>() <= bottom + 0.5f)
            << target.dump() << " at " << rect.dump() << " outside " << top << ".." << bottom;
    }
    // From the win dialog: a new run with the whole time, which the clock then ends as lost
    // without a percent; back on the games list.
    void RetryAndRunOutOfTime(AppProcess& app, const json& game, const std::string& view,
                              const std::string& picture) {
        ExpectOk(app.Tap(In("retryButton", "winModal")));
        ExpectOk(app.WaitFor({{"inactive", Named("winModal")}}, 5));
        const int seconds = game.value("answerTimeInSeconds", 0);
        const std::string rest = std::to_string(seconds % 60);
        EXPECT_EQ(
            TextOf(app, In("timeText", view)),
            "Время: " + std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" + rest : rest));
        ExpectOk(app.Send({{"cmd", "advance"}, {"seconds", seconds + 1}, {"step", 0.25}}));
        ExpectOk(app.WaitFor({{"active", Named("loseModal")}}, 5));
        EXPECT_EQ(TextOf(app, In("timeText", "loseModal")), std::to_string(seconds));
        EXPECT_FALSE(app.Get(In("percentText", "loseModal"))["node"].value("active", true));
        Picture(app, picture);
        ExpectOk(app.Tap(In("backButton", "loseModal")));
        ExpectOk(app.WaitFor({{"active", Named("GamesUI")}}, 5));
    }

    // The test's own session as the same user: the phone registered with an e-mail and a
    // password, before the application signs in with that phone by SMS.
    void RegisterReader() {
        httplib::Client client(server->BaseUrl());
        auto registered = client.Post("/api/v1/register",
                                      json{{"email", "games@example.org"},
                                           {"phoneNumber", std::string("+7") + kPhone},
                                           {"password", "games-secret"}}
                                          .dump(),
                                      "application/json");
        ASSERT_TRUE(registered && registered->status == 201);
        auto signedIn = client.Post("/api/v1/authenticate",
                                    json{{"username", "games@example.org"},
                                         {"password", "games-secret"},
                                         {"rememberMe", false}}
                                        .dump(),
                                    "application/json");
        ASSERT_TRUE(signedIn && signedIn->status == 200);
        token = json::parse(signedIn->body).value("id_token", "");
        ASSERT_FALSE(token.empty());
    }
    json Api(const std::string& path) {
        httplib::Client client(server->BaseUrl());
        auto answer = client.Get(path, {{"Authorization", "Bearer " + token}});
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return answer ? json::parse(answer->body, nullptr, false) : json();
    }
    // The first lesson of the first section, as the server sends it.
    json FirstLesson() {
        const json sections = Api("/api/v1/sections?sort=positionIndex,asc&page=0");
        const json lessons = Api(
            "/api/v1/lessons?sectionId.equals=" + std::to_string(sections.at(0).value("id", 0)) +
            "&sort=positionIndex,asc&page=0");
        return lessons.at(0);
    }
    static json GameOf(const json& lesson, const std::string& type) {
        for (const json& game : lesson["games"]) {
            if (game.value("gameType", "") == type && game["levels"].size() >= 5) {
                return game;
            }
        }
        return json();
    }
    static const json& LevelWithGoal(const json& game, const std::string& goal) {
        for (const json& level : game["levels"]) {
            if (level.value("goal", "") == goal) {
                return level;
            }
        }
        static const json none;
        ADD_FAILURE() << "no level with the goal " << goal;
        return none;
    }

    // Signed in with a document approved, on the first lesson's games list.
    std::unique_ptr<AppProcess> OnGamesList() {
        auto app = Launch();
        SignInBySms(*app, kPhone);
        ExpectMainScene(*app);
        const auto profile = server->AdminGet(std::string("/profiles?phone=+7") + kPhone);
        profileId = profile ? profile->value("id", std::int64_t{0}) : 0;
        EXPECT_TRUE(server
                        ->AdminPatch("/profiles/" + std::to_string(profileId),
                                     {{"status", "ACTIVE"}, {"balance", 100}})
                        .has_value());
        DismissDialogs(*app);
        ExpectOk(app->Tap(Named("HomeTabButton")));
        ExpectOk(app->WaitFor({{"active", Named("SectionPanel(Pool)")}}, 20));
        ExpectOk(app->Tap(Named("SectionPanel(Pool)")));
        ExpectOk(app->WaitFor({{"active", Named("LessonPanel(Pool)")}}, 20));
        DismissDialogs(*app);
        ExpectOk(app->Tap(Named("LessonPanel(Pool)")));
        ExpectOk(app->WaitFor({{"active", Named("LessonUI")}}, 20));
        DismissDialogs(*app);
        ExpectOk(
            app->Send({{"cmd", "scroll"}, {"target", In("scrollRect", "LessonUI")}, {"to", 0}}));
        ExpectOk(app->Tap(Named("gamesButton")));
        ExpectOk(app->WaitFor({{"active", Named("GamePanel(Pool)")}}, 20));
        return app;
    }
    // The games list's entry titled `title`, as a target.
    static json Entry(AppProcess& app, const std::string& title) {
        const json list = app.Get(AppProcess::Path(std::string(kScreens) + "/GamesUI"))["node"];
        std::vector<const json*> entries;
        std::function<void(const json&)> collect = [&](const json& node) {
            if (node.value("name", "") == "GamePanel(Pool)" && node.value("active", false)) {
                entries.push_back(&node);
            }
            for (const json& child : ChildrenOf(node)) {
                collect(child);
            }
        };
        collect(list);
        for (const json* entry : entries) {
            const json* titleText = FindNamed(*entry, "titleText");
            if (titleText != nullptr && TextIn(*titleText) == title) {
                return AppProcess::Path(entry->value("path", ""));
            }
        }
        ADD_FAILURE() << "no games list entry titled " << title;
        return json();
    }
    // After the run: the entry counts the whole run and shows its mark, and the server lists
    // the game as finished.
    void ExpectCompleted(AppProcess& app, const std::string& title, const std::string& uuid) {
        const json entry = Entry(app, title);
        EXPECT_EQ(TextOf(app, {{"name", "progressText"}, {"within", entry}}), "5 из 5 Пройдено");
        EXPECT_TRUE(app.Get({{"name", "completeObject"}, {"within", entry}})["node"].value("active",
                                                                                           false));
        const json progress = Api("/api/v1/profiles/" + std::to_string(profileId) + "/progress");
        EXPECT_NE(std::find(progress["finishedGames"].begin(), progress["finishedGames"].end(),
                            json(uuid)),
                  progress["finishedGames"].end())
            << progress.dump();
    }

    std::string token;
    std::int64_t profileId = 0;
};

TEST_F(GamesE2eTest, AWordGridRunIsWonByDraggingEveryWordAndARetryLostToTheClock) {
    RegisterReader();
    auto app = OnGamesList();
    const json game = GameOf(FirstLesson(), "BALDA");
    ASSERT_FALSE(game.is_null());
    ExpectOk(app->Tap({{"name", "startButton"}, {"within", Entry(*app, "Поиск слов")}}));
    ExpectOk(app->WaitFor({{"active", Named("BaldaUI")}}, 10));

    const std::string grid = std::string(kScreens) + "/BaldaUI/baldaGame/grid/lettersContainer";
    // In the smallest window every letter and the hint stay in view, its cells smaller, and
    // the first level is played there; the rest in the phone's window.
    Resize(*app, 360, 560);
    for (int k = 0; k < 25; ++k) {
        ExpectInView(*app, AppProcess::Path(grid + "/LetterPanel[" + std::to_string(k) + "]"));
    }
    ExpectInView(*app, In("promtButton", "BaldaUI"));
    Picture(*app, "56-word-grid-360x560");
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        if (level == 1) {
            Resize(*app, 390, 844);
        }
        const std::string goal = TextOf(*app, In("questionText", "BaldaUI"));
        for (const json& answer : LevelWithGoal(game, goal)["answers"]) {
            const std::vector<std::string> word = Letters(answer.get<std::string>());
            if (word.empty()) {
                continue;
            }
            // The letters on screen, and a path of adjacent free cells that spells the word.
            const json cells = app->Get(AppProcess::Path(grid))["node"]["children"];
            ASSERT_EQ(cells.size(), 25u);
            std::array<std::string, 25> letters;
            std::array<bool, 25> free{};
            for (std::size_t k = 0; k < 25; ++k) {
                letters[k] = TextIn(cells[k]["children"][0]);
                free[k] = StateOf(cells[k], "LetterPanel") == "UnSelect";
            }
            std::vector<int> path;
            std::function<bool(int)> extend = [&](int cell) {
                if (!free[cell] || letters[cell] != word[path.size()] ||
                    std::find(path.begin(), path.end(), cell) != path.end()) {
                    return false;
                }
                path.push_back(cell);
                if (path.size() == word.size()) {
                    return true;
                }
                const int row = cell / 5;
                const int column = cell % 5;
                for (auto [dr, dc] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                    const int r = row + dr;
                    const int c = column + dc;
                    if (r >= 0 && r < 5 && c >= 0 && c < 5 && extend(r * 5 + c)) {
                        return true;
                    }
                }
                path.pop_back();
                return false;
            };
            bool laid = false;
            for (int start = 0; start < 25 && !laid; ++start) {
                laid = extend(start);
            }
            ASSERT_TRUE(laid) << answer.dump() << " is not in the grid";
            json through = json::array();
            for (int cell : path) {
                through.push_back(
                    AppProcess::Path(grid + "/LetterPanel[" + std::to_string(cell) + "]"));
            }
            ExpectOk(app->Send({{"cmd", "drag"}, {"through", through}}));
            EXPECT_EQ(TextOf(*app, Named("alertText")), answer.get<std::string>());
            if (level == 1) {
                Picture(*app, "50-word-grid-alert");
            }
            ExpectOk(app->Advance(3.1));
        }
    }
    ExpectOk(app->WaitFor({{"active", Named("winModal")}}, 5));
    EXPECT_FALSE(app->Get(In("percentText", "winModal"))["node"].value("active", true));
    ExpectOk(app->WaitFor({{"idle", true}}, 10));
    Picture(*app, "51-word-grid-win");
    RetryAndRunOutOfTime(*app, game, "BaldaUI", "52-word-grid-lose");
    ExpectCompleted(*app, "Поиск слов", game.value("uuid", ""));

    // Back on the section screen, the lesson's entry counts the finished game among its games.
    const std::map<std::size_t, std::string> shares = {
        {1, "100"}, {2, "50"}, {3, "33.33"}, {4, "25"}};
    const auto share = shares.find(FirstLesson()["games"].size());
    ASSERT_NE(share, shares.end());
    ExpectOk(app->Tap(In("prevStateButton", "GamesUI")));
    ExpectOk(app->WaitFor({{"active", Named("LessonUI")}}, 5));
    ExpectOk(app->Tap(In("prevStateButton", "LessonUI")));
    ExpectOk(app->WaitFor({{"active", Named("SectionUI")}}, 5));
    EXPECT_EQ(TextOf(*app, {{"name", "progressText"}, {"within", Named("LessonPanel(Pool)")}}),
              share->second + "% Пройдено");
}

TEST_F(GamesE2eTest, AQuizRunIsWonByTickingTheRightAnswersAndARetryLostToTheClock) {
    RegisterReader();
    auto app = OnGamesList();
    const json game = GameOf(FirstLesson(), "QUIZ");
    ASSERT_FALSE(game.is_null());
    ExpectOk(app->Tap({{"name", "startButton"}, {"within", Entry(*app, "Викторина")}}));
    ExpectOk(app->WaitFor({{"active", Named("QuizUI")}}, 10));

    const std::string answers =
        std::string(kScreens) + "/QuizUI/scroll/Viewport/Content/quizGame/answersContainer";
    // The smallest window shows the question, the hint and the answers; the wheel brings up
    // the answer button. The first question is answered there, the rest in the phone's window.
    Resize(*app, 360, 560);
    ExpectInView(*app, In("questionTransform", "QuizUI"));
    ExpectInView(*app, In("promtButton", "QuizUI"));
    // The question keeps its room above the answers instead of disappearing under them.
    const json question = app->Get(In("questionTransform", "QuizUI"))["node"]["rect"];
    const json answersRect = app->Get(AppProcess::Path(answers))["node"]["rect"];
    EXPECT_GE(question[3].get<float>(), 50) << question.dump();
    EXPECT_LE(question[1].get<float>() + question[3].get<float>(), answersRect[1].get<float>());
    Picture(*app, "57-quiz-360x560");
    for (int question = 0; question < 5; ++question) {
        SCOPED_TRACE(question);
        if (question == 1) {
            Resize(*app, 390, 844);
        }
        const json& level = LevelWithGoal(game, TextOf(*app, In("questionText", "QuizUI")));
        std::vector<std::string> right;
        for (const json& answer : level["correctAnswers"]) {
            right.push_back(answer.value("value", ""));
        }
        const json panels = app->Get(AppProcess::Path(answers))["node"]["children"];
        int ticked = 0;
        for (std::size_t i = 0; i < panels.size(); ++i) {
            const json* text = FindNamed(panels[i], "answerText");
            ASSERT_NE(text, nullptr);
            if (std::find(right.begin(), right.end(), TextIn(*text)) != right.end()) {
                ExpectOk(app->Tap(
                    AppProcess::Path(answers + "/AnswerPanel[" + std::to_string(i) + "]")));
                ++ticked;
            }
        }
        ASSERT_EQ(ticked, static_cast<int>(right.size()));
        if (question == 0) {
            ExpectOk(
                app->Send({{"cmd", "wheel"}, {"target", In("scroll", "QuizUI")}, {"notches", 5}}));
            app->Frames(30);
        }
        ExpectInView(*app, Named("answerButton"));
        ExpectOk(app->Tap(Named("answerButton")));
        const json panelsAfter = app->Get(AppProcess::Path(answers))["node"]["children"];
        for (const json& panel : panelsAfter) {
            const bool isRight = std::find(right.begin(), right.end(),
                                           TextIn(*FindNamed(panel, "answerText"))) != right.end();
            EXPECT_EQ(StateOf(panel, "AnswerPanel"), isRight ? "Correct" : "Wrong");
        }
        EXPECT_EQ(TextOf(*app, Named("answerButtonText")),
                  question < 4 ? "Следующий вопрос" : "Закончить тест");
        if (question == 1) {
            Picture(*app, "53-quiz-answered");
        }
        ExpectOk(app->Tap(Named("answerButton")));
    }
    ExpectOk(app->WaitFor({{"active", Named("winModal")}}, 5));
    EXPECT_EQ(TextOf(*app, In("percentText", "winModal")), "100/100%");
    ExpectOk(app->WaitFor({{"idle", true}}, 10));
    Picture(*app, "54-quiz-win");
    RetryAndRunOutOfTime(*app, game, "QuizUI", "55-quiz-lose");
    ExpectCompleted(*app, "Викторина", game.value("uuid", ""));
}

}  // namespace
