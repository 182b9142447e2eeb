/*
 * Runs the organization search against a scripted HTTP server and checks what it sends, what it
 * lists and how it is left. Each test builds its own OrganizationScreen, which opens the profile
 * tab and moves on to the search screen. A test scripts the replies, edits the field, then steps
 * the app until the search's request flag clears or the expected titles appear. Answers are
 * filtered again on the client, so the titles shown depend on the text in the field as well as on
 * the reply.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LayoutCapture.h"
#include "backend/OrganizationModel.h"
#include "data/Profile.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "profile/AutoCompleteInputField.h"
#include "profile/OrganizationPanel.h"
#include "profile/OrganizationState.h"
#include "profile/OrganizationUI.h"
#include "profile/ProfileState.h"
#include "profile/ProfileUI.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "ui/BoolHashed.h"
#include "ui/MenuManager.h"
#include "ui/ProfileManagerUI.h"

namespace {

// Builds the JSON list the search endpoint answers with. An empty title leaves the key out
// altogether, which gives an organization without a title.
std::string Organizations(const std::vector<std::string>& titles) {
    nlohmann::json list = nlohmann::json::array();
    std::int64_t id = 1;
    for (const std::string& title : titles) {
        // Braced lists are evaluated left to right, so the code is built after id++ has run: the
        // first organization gets id 1 and inviteCode CODE2, the second id 2 and CODE3.
        nlohmann::json organization = {
            {"id", id++}, {"inviteCode", "CODE" + std::to_string(id)}, {"type", "ORGANIZATION"}};
        if (!title.empty()) {
            organization["title"] = title;
        }
        list.push_back(organization);
    }
    return list.dump();
}

// The profile tab's two screens, on the organization search.
class OrganizationScreen {
public:
    OrganizationScreen() {
        app.UseBackend(server.BaseUrl());
        BoolHashed(ProfileUI::kGidViewedKey).SetValue(true);
        ProfileModel profile;
        // This id becomes part of the join path, /api/v1/profiles/15/organizations/CODE2, that a
        // test scripts below.
        profile.id = 15;
        profile.fullName = "Иван Петров";
        app.ProfileHolder().profile = profile;
        // The profile tab as the main scene registers it; showing it opens the profile.
        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        platform::Object& tab = platform::UiFactory::Node(canvas, "ProfileTab");
        // The tab stays inactive until both screens are added and the root is set, because showing
        // it opens the root screen.
        tab.SetActive(false);
        auto& controller = tab.AddComponent<ProfileManagerUI>();
        controller.canvas = &tab;
        view = &controller.AddScreen<OrganizationState>(tab);
        profileView = &controller.AddScreen<ProfileState>(tab);
        controller.SetRoot<ProfileState>();
        tab.SetActive(true);
        app.StepFrames(3);
        // The search is entered from the profile, so the history holds the profile one step back;
        // the Back tests rely on that.
        ProfileManagerUI::menuManager->GoToScreenOfType<OrganizationState>();
        app.StepFrames(2);
        search = view->autoCompleteInputField.Get();
    }

    std::vector<std::string> ShownTitles() const {
        std::vector<std::string> titles;
        for (const auto& child : search->resultsParent->Children()) {
            // Destroyed entries can still be among the children and inactive ones are not on
            // display, so both are left out.
            if (!child->IsDestroyed() && child->ActiveSelf()) {
                titles.push_back(child->GetComponent<OrganizationPanel>()->text->GetText());
            }
        }
        return titles;
    }

    std::size_t Searches() const {
        std::size_t count = 0;
        for (const auto& r : server.Requests()) {
            // The path is compared whole, so the request that joins an organization does not count
            // as a search.
            count += r.path == "/api/v1/organizations" ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the server, declared first, is still there while
    // the app shuts down.
    ScriptedHttpServer server;
    AppTestHarness app;
    ProfileUI* profileView = nullptr;
    OrganizationUI* view = nullptr;
    AutoCompleteInputField* search = nullptr;
};

TEST(OrganizationSearchTest, OneSearchAtATimeThenOneMoreForTheTextTypedMeanwhile) {
    OrganizationScreen screen;
    ScriptedHttpServer::Reply first{
        200, Organizations({"Аптека Здоровье", "Городская больница №1", "Клиника"})};
    // The delay keeps the first search in flight long enough for more letters to be typed.
    first.delaySeconds = 0.3;
    screen.server.Script("/api/v1/organizations", first);

    screen.search->field->TypeText("а");
    EXPECT_TRUE(screen.search->request);
    EXPECT_TRUE(screen.search->loader->ActiveSelf());
    EXPECT_TRUE(screen.search->clear->GetObject().ActiveSelf());
    // Waiting for the request to reach the server before typing on pins the first query to the
    // single letter.
    ASSERT_TRUE(screen.app.StepUntil([&] { return screen.Searches() == 1; }));
    // TypeText adds to what is there: "а" and "пт" make "апт", the text the second search has to
    // carry.
    screen.search->field->TypeText("пт");
    ScriptedHttpServer::Reply second{200, Organizations({"Аптека Здоровье", "Аптека №5"})};
    second.delaySeconds = 0.3;
    screen.server.Script("/api/v1/organizations", second);

    // The first answer is matched against the text as it is now, not its own first letter,
    // and one more search goes for that text.
    ASSERT_TRUE(screen.app.StepUntil([&] { return screen.Searches() == 2; }));
    EXPECT_EQ(screen.server.Requests()[0].params.find("title.contains")->second, "а");
    EXPECT_EQ(screen.server.Requests()[1].params.find("title.contains")->second, "апт");
    // All three titles contain "а", but just one contains "апт", so a filter using the text of the
    // first request would show three entries here.
    EXPECT_EQ(screen.ShownTitles(), std::vector<std::string>{"Аптека Здоровье"});
    EXPECT_TRUE(screen.search->request) << "still one search in flight";
    screen.app.StepFrames(40);
    EXPECT_TRUE(screen.search->loader->ActiveSelf()) << "spinning while the newer one is out";

    ASSERT_TRUE(screen.app.StepUntil([&] { return !screen.search->request; }));
    EXPECT_EQ(screen.ShownTitles(), (std::vector<std::string>{"Аптека Здоровье", "Аптека №5"}));
    EXPECT_TRUE(screen.search->viewport->ActiveSelf());
    screen.app.StepFor(0.1);
    screen.app.StepFrames(40);
    EXPECT_FALSE(screen.search->loader->ActiveSelf()) << "the spinner goes half a second later";
    EXPECT_EQ(screen.Searches(), 2u) << "the text did not change: nothing more is sent";

    // The next edit sends the whole text again.
    screen.search->field->TypeText("е");
    // The count rises as soon as the server has the request, so the flag is awaited too, to be
    // sure that the answer has been handled.
    ASSERT_TRUE(
        screen.app.StepUntil([&] { return screen.Searches() == 3 && !screen.search->request; }));
    EXPECT_EQ(screen.server.Requests()[2].params.find("title.contains")->second, "апте");
}

TEST(OrganizationSearchTest, AFieldEmptiedWhileASearchIsOutShowsNothingWhenItAnswers) {
    OrganizationScreen screen;
    ScriptedHttpServer::Reply slow{200, Organizations({"Аптека Здоровье"})};
    slow.delaySeconds = 0.3;
    screen.server.Script("/api/v1/organizations", slow);
    screen.search->field->TypeText("а");
    // Backspace takes away the one letter typed, so the field is empty before the delayed answer
    // arrives.
    screen.search->field->Backspace();
    ASSERT_TRUE(screen.app.StepUntil([&] { return !screen.search->request; }));
    screen.app.StepFrames(3);
    // The answer's title contains the deleted "а", so it would appear here if the old text were
    // still used for matching.
    EXPECT_TRUE(screen.ShownTitles().empty());
    EXPECT_FALSE(screen.search->viewport->ActiveSelf());
    EXPECT_EQ(screen.Searches(), 1u);
}

TEST(OrganizationSearchTest, TitlesMatchIgnoringCaseAndSurroundingSpaces) {
    struct Case {
        const char* typed;
        std::vector<std::string> shown;
    };
    // Typed text is trimmed before matching, while a title is shown with its own spaces: "  аптека
    // " finds "  АПТЕКА Здоровье". Three spaces trim down to nothing, which matches every
    // organization that has a title. The "ёл" case shows that letter case is ignored for Ё as
    // well.
    const Case cases[] = {
        {"  аптека ", {"  АПТЕКА Здоровье"}},
        {"ГОРОДСКАЯ", {"Городская больница №1"}},
        {"   ", {"  АПТЕКА Здоровье", "Городская больница №1", "Ёлочка"}},
        {"ёл", {"Ёлочка"}},
        {"школа", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        // A new screen for each case keeps the entries and requests of one text out of the next.
        OrganizationScreen screen;
        screen.server.Script(
            "/api/v1/organizations",
            {200, Organizations({"  АПТЕКА Здоровье", "Городская больница №1", "", "Ёлочка"})});
        screen.search->field->SetText(c.typed);
        ASSERT_TRUE(screen.app.StepUntil([&] { return !screen.search->request; }));
        screen.app.StepFrames(2);
        EXPECT_EQ(screen.ShownTitles(), c.shown);
        // The untitled organization is kept in the list but never shown, so even the blank text
        // shows three of the four.
        EXPECT_EQ(screen.search->mockData.size(), 4u);
    }
}

TEST(OrganizationSearchTest, ClearingEmptiesTheFieldAndHidesTheResults) {
    OrganizationScreen screen;
    screen.server.Script("/api/v1/organizations", {200, Organizations({"Аптека Здоровье"})});
    screen.search->field->SetText("апт");
    // There has to be a result on display first, or the checks that clearing hides it would prove
    // nothing.
    ASSERT_TRUE(screen.app.StepUntil([&] { return screen.ShownTitles().size() == 1; }));
    screen.app.StepFrames(3);
    CaptureLayout("organization-results.png");

    screen.app.Tap(*screen.search->clear);
    EXPECT_EQ(screen.search->field->GetText(), "");
    // The field keeps the focus after the tap, so the user can type a new search straight away.
    EXPECT_TRUE(screen.search->field->IsFocused());
    EXPECT_FALSE(screen.search->clear->GetObject().ActiveSelf());
    EXPECT_FALSE(screen.search->viewport->ActiveSelf());
    EXPECT_TRUE(screen.ShownTitles().empty());
    EXPECT_EQ(screen.Searches(), 1u) << "emptying the field sends no search";
}

TEST(OrganizationSearchTest, TappingAResultJoinsAndReturnsToTheProfile) {
    OrganizationScreen screen;
    screen.server.Script("/api/v1/organizations", {200, Organizations({"Аптека Здоровье"})});
    // The reply is a copy of the held profile with the organization filled in, so whatever else
    // the profile holds stays as it was.
    ProfileModel joined = *screen.app.ProfileHolder().profile;
    joined.organizationTitle = "Аптека Здоровье";
    joined.entryOrganizationId = 1;
    // CODE2 is the code of the first organization, the one with id 1, because Organizations raises
    // the id before building the code.
    screen.server.Script("/api/v1/profiles/15/organizations/CODE2", {200, joined.ToJson().dump()});
    screen.search->field->SetText("здоровье");
    ASSERT_TRUE(screen.app.StepUntil([&] { return screen.ShownTitles().size() == 1; }));

    const auto& entry = screen.search->resultsParent->Children().back();
    screen.app.Tap(*entry->GetComponent<OrganizationPanel>()->button);
    // The return to the profile waits for the join's answer, so the app is stepped until that
    // screen is current.
    ASSERT_TRUE(screen.app.StepUntil(
        [&] { return ProfileManagerUI::menuManager->IsCurrent<ProfileState>(); }));
    EXPECT_EQ(screen.server.Last().method, "POST");
    EXPECT_EQ(screen.app.ProfileHolder().profile->organizationTitle, "Аптека Здоровье");
    ProfileOrganizationSection& section = screen.profileView->organizationSection;
    // The section has to show the joined organization's title in place of the search prompt, so
    // both objects are checked.
    EXPECT_EQ(section.organizationName->GetText(), "Аптека Здоровье");
    EXPECT_TRUE(section.viewTitleOrganization->ActiveSelf());
    EXPECT_FALSE(section.organizationSearch->ActiveSelf());

    // Back on the search screen, the search starts afresh.
    screen.app.Click(section.editButton);
    EXPECT_TRUE(ProfileManagerUI::menuManager->IsCurrent<OrganizationState>());
    // No frame is stepped after the click, so the old text and entries have to be gone as soon as
    // the screen is current.
    EXPECT_EQ(screen.search->field->GetText(), "");
    EXPECT_TRUE(screen.ShownTitles().empty());
    EXPECT_FALSE(screen.search->viewport->ActiveSelf());
}

TEST(OrganizationSearchTest, TheBackButtonAndTheBackKeyReturnToTheProfile) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        // Either way back leaves the search screen, so the second round needs a screen of its own.
        OrganizationScreen screen;
        if (key) {
            screen.app.PressBack();
        } else {
            screen.app.Tap(screen.view->organizationHead.prevStateButton);
        }
        EXPECT_TRUE(ProfileManagerUI::menuManager->IsCurrent<ProfileState>());
    }
}

// One press does one thing, whatever order the screen's, its tab's and the dialog host's
// handlers run in: with a dialog open it closes the dialog only, and without one it goes back
// one step (the history holds the search screen again two steps back).
TEST(OrganizationSearchTest, OneBackPressDoesOneThing) {
    OrganizationScreen screen;
    // The history is now profile, search, profile, search. A single step back lands on the
    // profile; a press handled twice would land on the search screen and fail the last check.
    ProfileManagerUI::menuManager->GoToScreenOfType<ProfileState>();
    ProfileManagerUI::menuManager->GoToScreenOfType<OrganizationState>();
    screen.app.StepFrames(2);

    screen.app.Modal().ErrorModalInit("Ошибка 500");
    screen.app.PressBack();
    EXPECT_EQ(screen.app.ShownDialog(), "");
    // The press that closed the dialog must not reach the screen's history as well, so the search
    // is still current.
    EXPECT_TRUE(ProfileManagerUI::menuManager->IsCurrent<OrganizationState>());

    screen.app.PressBack();
    EXPECT_TRUE(ProfileManagerUI::menuManager->IsCurrent<ProfileState>());
}

}  // namespace
