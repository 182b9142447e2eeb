// A lesson through the real binary against medlearn-server: from a section to the lesson's
// plan and terms, its first-visit dialog, its games list and back to the section.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

constexpr const char* kScreens = "MainCanvas/SafeArea/Tabs/HomeTab/Screens/";

std::string ScreenPath(const std::string& screen) {
    return kScreens + screen;
}
std::string ContentPath(const std::string& screen) {
    return ScreenPath(screen) + "/scrollRect/Viewport/scrolledObj";
}

class LessonE2eTest : public AppServerFixture {
protected:
    // The active children of the object at `path`.
    static std::vector<json> ActiveChildren(AppProcess& app, const std::string& path) {
        std::vector<json> active;
        for (const json& child :
             app.Get(AppProcess::Path(path))["node"].value("children", json())) {
            if (child.value("active", false)) {
                active.push_back(child);
            }
        }
        return active;
    }
    // The texts shown under a node, depth first.
    static void TextsUnder(const json& node, std::vector<std::string>& texts) {
        for (const json& component : node.value("components", json::array())) {
            if (component.value("type", "") == "Text" && node.value("active", false)) {
                texts.push_back(component.value("text", ""));
            }
        }
        for (const json& child : node.value("children", json::array())) {
            TextsUnder(child, texts);
        }
    }
    std::vector<json> DurationsSent(AppProcess& app) {
        std::vector<json> found;
        for (const json& event : app.Send({{"cmd", "events"}}).value("events", json::array())) {
            if (event.value("name", "") == "Duration of the lesson") {
                found.push_back(event["params"]);
            }
        }
        return found;
    }
    std::size_t LessonRequests() {
        std::size_t count = 0;
        auto requests = server->AdminGet("/requests?since=0");
        for (const json& r : requests ? requests->value("requests", json::array()) : json()) {
            count += r.value("path", "").starts_with("/api/v1/lessons") ? 1 : 0;
        }
        return count;
    }
    void OpenFirstLesson(AppProcess& app) {
        ExpectOk(app.Tap(AppProcess::Path(ContentPath("SectionUI") +
                                          "/listLayout/LessonPanel(Pool)[0]/listView")));
        ExpectOk(app.WaitFor({{"active", AppProcess::Path(ScreenPath("LessonUI"))}}, 10));
        app.Frames(2);
    }
    void ExpectVideoDialog(AppProcess& app) {
        ExpectOk(app.WaitFor({{"active", Named("videoModal")}}, 5));
        EXPECT_EQ(TextOf(app, In("descText", "videoModal")), "Видео-урок");
    }
};

TEST_F(LessonE2eTest, ASectionsLessonItsTermsAndItsGamesAndBack) {
    UseProductionBuild();
    auto app = Launch();
    SignInBySms(*app, "9162000001");
    ExpectMainScene(*app);
    DismissDialogs(*app);
    auto profile = server->AdminGet("/profiles?phone=%2B79162000001");
    ASSERT_TRUE(profile.has_value());
    const std::int64_t profileId = profile->value("id", std::int64_t{0});
    ASSERT_TRUE(server->AdminPatch("/profiles/" + std::to_string(profileId), {{"status", "ACTIVE"}})
                    .has_value());
    // The profile screen reads the profile again each time it is shown.
    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->Tap(Named("ProfileTabButton")));
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));
    ExpectOk(app->WaitFor(
        {{"active", AppProcess::Path(ContentPath("SectionUI") + "/listLayout/LessonPanel(Pool)")}},
        20));
    DismissDialogs(*app);

    // The first visit's dialog: Back closes it and it comes again; its button sets the flag.
    const std::string flag =
        "BOOL_HASHED_Profile_" + std::to_string(profileId) + "_Lesson_301_FirstVisit";
    OpenFirstLesson(*app);
    ExpectVideoDialog(*app);
    ExpectOk(app->Send({{"cmd", "key"}, {"key", "back"}}));
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));
    EXPECT_NE(app->Prefs()["prefs"].value(flag, ""), "True");
    ExpectOk(app->Send({{"cmd", "key"}, {"key", "back"}}));
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(ScreenPath("SectionUI"))}}, 5));
    OpenFirstLesson(*app);
    ExpectVideoDialog(*app);
    ExpectOk(app->Tap(In("button", "videoModal")));
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 5));
    EXPECT_EQ(app->Prefs()["prefs"].value(flag, ""), "True");

    // The plan's numbered lines and the terms from the lesson's body.
    const std::string content = ContentPath("LessonUI");
    const std::string plan = TextOf(*app, AppProcess::Path(content + "/planBlock/description"));
    EXPECT_TRUE(plan.starts_with("1. ")) << plan;
    EXPECT_NE(plan.find("\n2. "), std::string::npos) << plan;
    const std::vector<json> terms =
        ActiveChildren(*app, content + "/terminsBlock/terminsContainer");
    ASSERT_GE(terms.size(), 4u);
    for (const json& term : terms) {
        EXPECT_EQ(term.value("name", ""), "Termin(Pool)");
        std::vector<std::string> texts;
        TextsUnder(term, texts);
        ASSERT_EQ(texts.size(), 2u) << term.dump();
        // The explanation is the whole paragraph, the term included.
        EXPECT_NE(texts[1].find(texts[0]), std::string::npos) << texts[1];
    }

    // To the games list: the lesson's games with the levels a run needs, as a list.
    const std::size_t lessonRequests = LessonRequests();
    app->Advance(4);
    ExpectOk(app->Send(
        {{"cmd", "scroll"}, {"target", InPath("scrollRect", ScreenPath("LessonUI"))}, {"to", 0}}));
    ExpectOk(app->Tap(Named("gamesButton")));
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(ScreenPath("GamesUI"))}}, 5));
    const std::vector<json> entries = ActiveChildren(*app, ContentPath("GamesUI") + "/listLayout");
    ASSERT_EQ(entries.size(), 2u);
    std::vector<std::string> shown;
    for (const json& entry : entries) {
        TextsUnder(entry, shown);
    }
    for (const char* text :
         {"Поиск слов", "Собери слово", "Викторина", "0 из 5 Пройдено", "Играть"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    }
    EXPECT_EQ(app->Prefs()["prefs"].value("ViewType_HASHED_viewType", ""), "List");
    std::vector<json> durations = DurationsSent(*app);
    ASSERT_EQ(durations.size(), 1u);
    EXPECT_EQ(durations[0].value("Lesson Id", 0), 301);
    // Whole seconds of the application's counter: the frames around the taps may add one.
    EXPECT_GE(durations[0].value("Duration", 0), 4);
    EXPECT_LE(durations[0].value("Duration", 0), 5);

    // Back to the lesson through the video panel: the lesson is not loaded again.
    app->Advance(10);
    ExpectOk(app->Tap(Named("videoPanel")));
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(ScreenPath("LessonUI"))}}, 5));
    app->Frames(2);
    EXPECT_FALSE(app->Get(Named("ModalUI"))["node"].value("active", true));
    EXPECT_EQ(LessonRequests(), lessonRequests);
    EXPECT_EQ(ActiveChildren(*app, content + "/terminsBlock/terminsContainer").size(),
              terms.size());

    // And back to the section: the time on the lesson counts from the return.
    app->Advance(3);
    ExpectOk(app->Tap(InPath("prevStateButton", ScreenPath("LessonUI"))));
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(ScreenPath("SectionUI"))}}, 5));
    durations = DurationsSent(*app);
    ASSERT_EQ(durations.size(), 2u);
    EXPECT_GE(durations[1].value("Duration", 0), 3);
    EXPECT_LE(durations[1].value("Duration", 0), 4);
}

}  // namespace
