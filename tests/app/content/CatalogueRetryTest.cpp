#include <gtest/gtest.h>

#include <string>

#include "app/content/CatalogueFixture.h"
#include "backend/RequestAPI.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/engine/LoggedErrors.h"
#include "ui/Loader.h"

namespace {

class CatalogueRetryTest : public CatalogueFixture {
protected:
    std::string Dialog() {
        if (harness.ShownDialog() != "errorModal") {
            return harness.ShownDialog();
        }
        return harness.Modal().errorModal.descText->GetText();
    }
    static bool LoaderShown(const ViewContainer& container) {
        return container.loader->GetObject().ActiveSelf();
    }
    // Shows the screen again, as leaving it and coming back does.
    void ShowAgain(platform::Object& screen) {
        screen.SetActive(false);
        harness.StepFrames(1);
        screen.SetActive(true);
        harness.StepFrames(2);
    }
    std::string ProgressPath() const {
        return "/api/v1/profiles/" + std::to_string(kProfileId) + "/progress";
    }
};

// A first page that cannot be had stops the loader (the dialog says why) and leaves the
// list empty; showing the screen again asks again, and a page that reads fills it.
TEST_F(CatalogueRetryTest, AFailedFirstPageStopsTheLoaderAndIsAskedForAgainOnShow) {
    LoggedErrors::Expect("error request: ");
    struct Case {
        const char* name;
        ScriptedHttpServer::Reply reply;
        std::string dialog;
    };
    const Case cases[] = {
        {"a server failure",
         {500, "{}"},
         "Ошибка 500" + std::string(RequestAPI::kTechnicalProblems)},
        {"no JSON", {200, "<html>", "text/html"}, RequestAPI::DataErrorMessage()},
        {"cut short", {.body = SectionPage(1, 3), .cutAfter = 10}, RequestAPI::DataErrorMessage()},
        {"an object, not an array", {200, R"({"content":[]})"}, RequestAPI::DataErrorMessage()},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Modal().HideUI();
        server.Script("/api/v1/sections", c.reply);
        const std::size_t asked = RequestsTo("/api/v1/sections");
        if (first) {
            ShowHome();
            first = false;
        } else {
            ShowAgain(home->GetObject());
        }
        ASSERT_TRUE(harness.StepUntil([&] { return !LoaderShown(home->viewContainer); }));
        EXPECT_EQ(RequestsTo("/api/v1/sections"), asked + 1);
        EXPECT_EQ(Dialog(), c.dialog);
        EXPECT_TRUE(home->poolObjects.empty());
        EXPECT_FALSE(container->SectionsLoading());
    }
    harness.Modal().HideUI();
    server.Script("/api/v1/sections", {200, SectionPage(1, 3)});
    ShowAgain(home->GetObject());
    ASSERT_TRUE(HomeShows(3));
    EXPECT_FALSE(LoaderShown(home->viewContainer));
    // Once a page is held, showing the screen asks for nothing more.
    const std::size_t asked = RequestsTo("/api/v1/sections");
    ShowAgain(home->GetObject());
    EXPECT_EQ(RequestsTo("/api/v1/sections"), asked);
}

// The same for a section's lessons, when the section is shown again without being opened
// anew (back from a lesson).
TEST_F(CatalogueRetryTest, AFailedFirstLessonsPageIsAskedForAgainWhenTheSectionShowsAgain) {
    LoggedErrors::Expect("error request: ");
    server.Script("/api/v1/lessons", {200, "<html>", "text/html"});
    OpenSection(SectionOf(5));
    ASSERT_TRUE(harness.StepUntil([&] { return !LoaderShown(section->viewContainer); }));
    EXPECT_EQ(Dialog(), RequestAPI::DataErrorMessage());
    harness.Modal().HideUI();

    server.Script("/api/v1/lessons", {200, LessonPage(1, 2)});
    ShowAgain(section->GetObject());
    ASSERT_TRUE(SectionShows(2));
    EXPECT_EQ(server.Last().target,
              "/api/v1/lessons?sectionId.equals=5&sort=positionIndex,asc&page=0");
}

// While the progress is unknown no lesson is offered, neither for purchase nor to open; a
// tap or the next showing asks for it, and once it is in the entries show what it says.
TEST_F(CatalogueRetryTest, WhileTheProgressIsUnknownNoLessonIsOfferedUntilItArrives) {
    LoggedErrors::Expect("error request: ");
    harness.ProfileHolder().progress.reset();
    server.Script(ProgressPath(), {500, "{}"});
    server.Script("/api/v1/lessons", {200, LessonPage(1, 2)});
    OpenSection(SectionOf(5));
    ASSERT_TRUE(SectionShows(2));
    ASSERT_TRUE(harness.StepUntil([&] { return !container->ProgressLoading(); }));
    harness.Modal().HideUI();
    const std::size_t fetches = RequestsTo(ProgressPath());
    EXPECT_GE(fetches, 1u);

    for (std::size_t i = 0; i < 2; ++i) {
        for (LessonPanel* look : Looks<LessonPanel>(section->poolObjects[i])) {
            EXPECT_FALSE(look->lockPanel->ActiveSelf());
            EXPECT_TRUE(look->unknownPanel->ActiveSelf());
            EXPECT_EQ(look->unknownText->GetText(), LessonPanel::kProgressMissing);
        }
    }
    // A tap reaches the note, which asks again: no purchase, no lesson.
    LessonPanel& shown = *ShownLook<LessonPanel>(section->poolObjects[0]);
    harness.Tap(shown.unknownPanelButton);
    EXPECT_EQ(shown.unknownText->GetText(), LessonPanel::kProgressLoading);
    ASSERT_TRUE(harness.StepUntil([&] { return !container->ProgressLoading(); }));
    harness.Modal().HideUI();
    EXPECT_EQ(RequestsTo(ProgressPath()), fetches + 1);
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<SectionState>());
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.path.find("available-lessons"), std::string::npos) << request.path;
    }

    // The next showing asks again; what arrives redraws the entries.
    nlohmann::json progress = {{"profileId", kProfileId},
                               {"availableLessons", {1}},
                               {"finishedLessons", {1}},
                               {"availableGames", nlohmann::json::array()},
                               {"finishedGames", nlohmann::json::array()}};
    server.Script(ProgressPath(), {200, progress.dump()});
    ShowAgain(section->GetObject());
    ASSERT_TRUE(harness.StepUntil([&] { return harness.ProfileHolder().ProgressKnown(); }));
    harness.StepFrames(1);
    EXPECT_EQ(RequestsTo(ProgressPath()), fetches + 2);
    LessonPanel& open = *ShownLook<LessonPanel>(section->poolObjects[0]);
    LessonPanel& locked = *ShownLook<LessonPanel>(section->poolObjects[1]);
    EXPECT_FALSE(open.unknownPanel->ActiveSelf());
    EXPECT_FALSE(open.lockPanel->ActiveSelf());
    EXPECT_TRUE(open.completePanel->ActiveSelf());
    EXPECT_FALSE(locked.unknownPanel->ActiveSelf());
    EXPECT_TRUE(locked.lockPanel->ActiveSelf());
    // Known now: showing again asks for nothing.
    ShowAgain(section->GetObject());
    EXPECT_EQ(RequestsTo(ProgressPath()), fetches + 2);
}

}  // namespace
