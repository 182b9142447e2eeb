// The catalogue through the real binary against medlearn-server: the seeded sections, paging,
// the stored view type, lesson ordinals across pages, purchases and the moderation gate.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

constexpr const char* kModerationNotice =
    "Вы не прошли модерацию\nВам необходимо прикрепить новые фото…";
// These two are plain character pointers, so joining a suffix to one needs a std::string on one
// side; ListPath takes care of that through its parameter.
constexpr const char* kHome = "MainCanvas/SafeArea/Tabs/HomeTab/Screens/HomeUI";
constexpr const char* kSection = "MainCanvas/SafeArea/Tabs/HomeTab/Screens/SectionUI";

// The grid look keeps its entries in a sibling node, gridLayout, so a count taken under this path
// covers the list look only.
std::string ListPath(const std::string& screen) {
    return screen + "/scrollRect/Viewport/scrolledObj/listLayout";
}

// Numbers start at 1: SectionsBody(20) gives ids 901 to 920, and its last title, "Раздел 20", is
// what the paging test waits for.
json SectionsBody(int count) {
    json page = json::array();
    for (int i = 1; i <= count; ++i) {
        page.push_back({{"id", 900 + i},
                        {"title", "Раздел " + std::to_string(i)},
                        {"lessonCount", 2},
                        {"positionIndex", i},
                        {"logo", {{"path", ""}}}});
    }
    return page;
}

// The title carries the lesson's id, not its place in the list, so an ordinal such as "Урок 21" on
// the screen cannot have come from this body. LessonsBody(5020, 1) yields the single title
// "Урок-заглушка 5020".
json LessonsBody(int firstId, int count) {
    json page = json::array();
    for (int i = 0; i < count; ++i) {
        page.push_back({{"id", firstId + i},
                        {"title", "Урок-заглушка " + std::to_string(firstId + i)},
                        {"description", "Описание"},
                        {"sectionId", 3},
                        {"games", json::array()},
                        {"logo", {{"path", ""}}}});
    }
    return page;
}

class CatalogueE2eTest : public AppServerFixture {
protected:
    // Both fields are filled by SignedInOnHome and mean nothing before it has run; tests use them
    // to address the user's profile on the server.
    std::string phone;
    std::int64_t profileId = 0;

    // Signed in as a new user with that status, on the catalogue with every dialog closed.
    std::unique_ptr<AppProcess> SignedInOnHome(const std::string& nationalNumber,
                                               const std::string& status,
                                               const std::filesystem::path& dataDir = {}) {
        auto app = Launch({}, dataDir);
        SignInBySms(*app, nationalNumber);
        ExpectMainScene(*app);
        phone = "+7" + nationalNumber;
        auto profile = server->AdminGet("/profiles?phone=" + phone);
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. With
        // no profile the id falls back to 0 and the test goes on, already marked as failed.
        EXPECT_TRUE(profile.has_value());
        profileId = profile ? profile->value("id", std::int64_t{0}) : 0;
        // The status is changed after the sign-in but before the catalogue is opened, so the
        // screens under test are reached with the server already holding it.
        EXPECT_TRUE(
            server->AdminPatch("/profiles/" + std::to_string(profileId), {{"status", status}})
                .has_value());
        OpenHome(*app);
        return app;
    }

    void OpenHome(AppProcess& app) {
        CloseDialogs(app);
        ExpectOk(app.Tap(Named("HomeTabButton")));
        ExpectOk(app.WaitFor({{"active", AppProcess::Path(kHome)}}, 20));
    }

    static void CloseDialogs(AppProcess& app) {
        // At most four dialogs are closed. The ten frames before each look give the next dialog
        // time to appear once the last one has gone. Nothing is checked after the fourth key
        // press, so a dialog still open then shows up only in the caller's next step.
        for (int i = 0; i < 4; ++i) {
            app.Frames(10);
            if (!app.Get(Named("ModalUI"))["node"].value("active", false)) {
                return;
            }
            app.Send({{"cmd", "key"}, {"key", "back"}});
        }
    }

    // Opens a section by its title; the first visit's dialog is closed again.
    void OpenSection(AppProcess& app, const std::string& title) {
        ExpectOk(app.WaitFor({{"text", title}}, 20));
        // The search is limited to the home screen, so the same title elsewhere in the scene
        // cannot take the tap.
        ExpectOk(app.Tap(AppProcess::Within(AppProcess::Text(title), AppProcess::Path(kHome))));
        ExpectOk(app.WaitFor({{"active", AppProcess::Path(kSection)}}, 20));
        // Waiting for a lesson entry, not just for the screen, lets callers address
        // LessonPanel(Pool)[n] straight away.
        ExpectOk(app.WaitFor(
            {{"active", AppProcess::Path(ListPath(kSection) + "/LessonPanel(Pool)")}}, 20));
        CloseDialogs(app);
    }

    // Counts direct children only, and skips inactive ones, so pooled entries not in use do not
    // add to the number. A node without children gives 0.
    std::size_t ActiveEntries(AppProcess& app, const std::string& listPath) {
        json node = app.Get(AppProcess::Path(listPath))["node"];
        std::size_t count = 0;
        for (const json& child : node.value("children", json::array())) {
            count += child.value("active", false) ? 1 : 0;
        }
        return count;
    }

    // Searches the whole log for a path containing `target`. A failed log request also gives
    // false, just like a path that was not found.
    bool ServerSaw(const std::string& target) {
        auto requests = server->AdminGet("/requests?since=0");
        if (!requests) {
            return false;
        }
        // The log is accepted as a bare array or as an object with a "requests" field. The
        // conditional yields a temporary, which the range loop keeps alive until it ends; a
        // missing field gives null, which loops zero times.
        for (const json& r :
             requests->is_array() ? *requests : requests->value("requests", json())) {
            if (r.value("path", "").find(target) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Frames run until every active picture under `path` has arrived; false after 20 s.
    static bool PicturesShown(AppProcess& app, const std::string& path) {
        // 400 rounds of 0.05 s make up the 20 s. Each round walks the tree afresh, with `nodes` as
        // the stack of nodes still to visit.
        for (int attempt = 0; attempt < 400; ++attempt) {
            int shown = 0;
            int waiting = 0;
            std::vector<json> nodes = {app.Get(AppProcess::Path(path))["node"]};
            while (!nodes.empty()) {
                const json node = std::move(nodes.back());
                nodes.pop_back();
                // An inactive node is dropped with its whole subtree, so pictures of the look that
                // is switched off are not waited for.
                if (!node.value("active", false)) {
                    continue;
                }
                for (const json& component : node.value("components", json::array())) {
                    if (component.value("type", "") == "ImageUrl") {
                        (component.value("loaded", false) ? shown : waiting) += 1;
                    }
                }
                for (const json& child : node.value("children", json::array())) {
                    nodes.push_back(child);
                }
            }
            // At least one picture must have loaded; otherwise a screen whose entries are not
            // there yet would count as finished.
            if (shown > 0 && waiting == 0) {
                return true;
            }
            app.Advance(0.05);
        }
        return false;
    }

    // The requests the server received from index `since` on, and the index after them.
    std::pair<json, std::int64_t> RequestsSince(std::int64_t since) {
        auto answer = server->AdminGet("/requests?since=" + std::to_string(since));
        if (!answer) {
            // On failure the index comes back unchanged, so a caller that expects it to grow fails
            // instead of accepting an empty list.
            return {json::array(), since};
        }
        return {answer->value("requests", json::array()), answer->value("next", since)};
    }

    // Queues one canned answer for one GET of `path`; a test that needs two pages calls this
    // twice. The assertion leaves only this helper when it fails, not the calling test.
    void Fault(const std::string& path, const json& body) {
        ASSERT_TRUE(server
                        ->AdminPost("/faults", {{"method", "GET"},
                                                {"path", path},
                                                {"times", 1},
                                                {"status", 200},
                                                {"body", body.dump()},
                                                {"contentType", "application/json"}})
                        .has_value());
    }
};

TEST_F(CatalogueE2eTest, SeededSectionsAreListedAndTheEmptyOneIsLocked) {
    auto app = SignedInOnHome("9161000001", "ACTIVE");
    for (const char* title :
         {"Фармакология", "Первая помощь", "Сестринское дело", "Клиническая фармация"}) {
        ExpectOk(app->WaitFor({{"text", title}}, 20));
    }
    EXPECT_EQ(ActiveEntries(*app, ListPath(kHome)), 4u);
    ExpectOk(app->WaitFor({{"text", "0 уроков"}}, 5));
    // The empty section's lock lies over it: a tap opens nothing.
    json hit = app->Tap(
        AppProcess::Within(AppProcess::Text("Клиническая фармация"), AppProcess::Path(kHome)));
    // The tap's answer names the node that took it, which shows the lock was hit and not the
    // section beneath.
    EXPECT_NE(hit.value("hit", "").find("lockPanel"), std::string::npos) << hit.dump();
    EXPECT_TRUE(app->Get(AppProcess::Path(kHome))["node"].value("active", false));
}

TEST_F(CatalogueE2eTest, ScrollingToTheEndAsksForTheNextPage) {
    // Queued before the launch, so that the application's first request for sections gets the full
    // page of 20.
    Fault("/api/v1/sections", SectionsBody(20));
    auto app = SignedInOnHome("9161000002", "ACTIVE");
    ExpectOk(app->WaitFor({{"text", "Раздел 20"}}, 20));
    // Position 0 is the bottom of the scroll area.
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", InPath("scrollRect", kHome)}, {"to", 0}}));
    app->WaitFor({{"idle", true}}, 20);
    EXPECT_TRUE(ServerSaw("/api/v1/sections")) << "first page";
    auto requests = server->AdminGet("/requests?since=0");
    ASSERT_TRUE(requests.has_value());
    EXPECT_NE(requests->dump().find("page=1"), std::string::npos);
}

TEST_F(CatalogueE2eTest, TheGridViewSurvivesARestart) {
    // Both starts share this folder, which carries the stored view type, the session and the
    // pictures from one to the other.
    const std::filesystem::path dataDir = workDir / "data";
    {
        auto app = SignedInOnHome("9161000003", "ACTIVE", dataDir);
        ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
        ExpectOk(app->Tap(InPath("viewButton", kHome)));
        ExpectOk(app->WaitFor(
            {{"active",
              InPath("gridView",
                     kHome + std::string("/scrollRect/Viewport/scrolledObj/gridLayout"))}},
            5));
        EXPECT_EQ(app->Prefs()["prefs"].value("ViewType_HASHED_viewType", ""), "Grid");
        // The pictures must have arrived before the first process quits, or the second would have
        // to fetch them.
        EXPECT_TRUE(PicturesShown(*app, kHome));
        app->Quit();
    }
    // Taken after the first process has quit, so the requests logged from here on belong to the
    // second.
    const std::int64_t restartedAt = RequestsSince(0).second;
    auto app = Launch({}, dataDir);
    // No sign-in here: the second start has to reach the main scene with what the data folder
    // holds.
    ExpectOk(app->WaitFor({{"active", Named("TapBarMenu")}}, 30));
    OpenHome(*app);
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    EXPECT_EQ(
        ActiveEntries(*app, kHome + std::string("/scrollRect/Viewport/scrolledObj/gridLayout")),
        4u);
    EXPECT_EQ(ActiveEntries(*app, ListPath(kHome)), 0u);

    // The section pictures come from the cache under the data folder, not from the server.
    EXPECT_TRUE(PicturesShown(*app, kHome));
    const auto [requests, next] = RequestsSince(restartedAt);
    // Shows that the server did hear from the second start; without this the loop below would pass
    // on an empty log.
    EXPECT_GT(next, restartedAt);
    for (const json& request : requests) {
        EXPECT_EQ(request.value("path", "").find("/media/sections/"), std::string::npos)
            << request.dump();
    }
    const std::filesystem::path pictures = dataDir / "cache" / "pictures";
    // The mask keeps the nine read, write and execute bits; the comparison then demands all three
    // for the owner and none for group or others.
    EXPECT_EQ(std::filesystem::status(pictures).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::is_empty(pictures));
}

TEST_F(CatalogueE2eTest, OrdinalsContinueOnTheSecondPage) {
    auto app = SignedInOnHome("9161000004", "ACTIVE");
    // Two answers for the same path, queued before the section opens: ids 5000 to 5019 for the
    // first page, then 5020 alone for the second. Lesson 5020 must therefore show ordinal 20 + 1 =
    // 21.
    Fault("/api/v1/lessons", LessonsBody(5000, 20));
    Fault("/api/v1/lessons", LessonsBody(5020, 1));
    OpenSection(*app, "Фармакология");
    ExpectOk(app->WaitFor({{"text", "Урок 20"}}, 20));
    ExpectOk(app->Send({{"cmd", "scroll"}, {"target", InPath("scrollRect", kSection)}, {"to", 0}}));
    ExpectOk(app->WaitFor({{"text", "Урок 21"}}, 20));
    ExpectOk(app->WaitFor({{"text", "Урок-заглушка 5020"}}, 5));
}

TEST_F(CatalogueE2eTest, BuyingAPricedLessonChargesTheBalanceAndOpensIt) {
    auto app = SignedInOnHome("9161000005", "ACTIVE");
    OpenSection(*app, "Фармакология");
    // The fourth lesson is the first priced one (50 coins); the first three are free.
    const std::string lock = ListPath(kSection) + "/LessonPanel(Pool)[3]/listView/lockPanel";
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(lock)}}, 20));
    json hit = app->Tap(AppProcess::Path(ListPath(kSection) + "/LessonPanel(Pool)[3]/listView"));
    EXPECT_NE(hit.value("hit", "").find("lockPanelButton"), std::string::npos) << hit.dump();
    // The lock goes once the purchase is through, so the balance is read from the server only
    // after this.
    ExpectOk(app->WaitFor({{"inactive", AppProcess::Path(lock)}}, 20));
    auto profile = server->AdminGet("/profiles?phone=" + phone);
    ASSERT_TRUE(profile.has_value());
    // A new user starts with 200 coins, and 200 - 50 = 150.
    EXPECT_DOUBLE_EQ(profile->value("balance", 0.0), 150.0);
}

TEST_F(CatalogueE2eTest, AShortBalanceIsExplained) {
    auto app = SignedInOnHome("9161000006", "ACTIVE");
    // 10 coins are fewer than the lesson's price of 50. The balance is lowered before the section
    // opens, so the purchase is attempted with too little.
    ASSERT_TRUE(server->AdminPatch("/profiles/" + std::to_string(profileId), {{"balance", 10}})
                    .has_value());
    OpenSection(*app, "Фармакология");
    const std::string entry = ListPath(kSection) + "/LessonPanel(Pool)[3]/listView";
    ExpectOk(app->WaitFor({{"active", AppProcess::Path(entry + "/lockPanel")}}, 20));
    ExpectOk(app->Tap(AppProcess::Path(entry + "/lockPanel/lockPanelButton")));
    ExpectOk(app->WaitFor({{"text", "На балансе не достаточно средств"}}, 20));
    // The refused purchase must leave the lesson locked.
    EXPECT_TRUE(app->Get(AppProcess::Path(entry + "/lockPanel"))["node"].value("active", false));
}

TEST_F(CatalogueE2eTest, AProfileAwaitingCorrectionsIsSentToTheProfileTab) {
    auto app = SignedInOnHome("9161000007", "PENDING_USER_CORRECTIONS");
    OpenSection(*app, "Фармакология");
    // Entry 0 is a free lesson, so no price lock is in the way and the notice can only be due to
    // the profile's status.
    ExpectOk(app->Tap(AppProcess::Path(ListPath(kSection) + "/LessonPanel(Pool)[0]/listView")));
    ExpectOk(app->WaitFor({{"text", kModerationNotice}}, 10));
    // Limited to the dialog, so that the tap goes to its button and not to the same word elsewhere
    // on the screen.
    ExpectOk(app->Tap(AppProcess::Within(AppProcess::Text("Профиль"), Named("errorModal"))));
    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 10));
    ExpectOk(app->WaitFor({{"inactive", Named("ModalUI")}}, 10));
}

}  // namespace
