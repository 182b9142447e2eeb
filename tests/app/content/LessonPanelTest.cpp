/*
 * Checks a lesson's entry on the section screen: its lock, price, progress and completion mark,
 * and where a tap leads. A test sets the progress, calls Render to draw the lessons and then works
 * with the shown look, or with all looks of an entry, which must agree. A purchase takes two
 * requests: the current profile is fetched first, then the purchase is sent to its own path, and
 * the progress in the answer opens the lock. buyRequest is up while this runs, and most purchase
 * tests wait for it to fall.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/content/CatalogueFixture.h"
#include "content/MyProgressBar.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/engine/LoggedErrors.h"
#include "ui/FloatHashed.h"
#include "ui/TapBarMenu.h"

namespace {

constexpr std::uint32_t kLesson = 7;

class LessonPanelTest : public CatalogueFixture {
protected:
    // The base SetUp runs first, since the lines after it use the screens, the server and the
    // harness.
    void SetUp() override {
        CatalogueFixture::SetUp();
        ShowTab();
        HomeManagerUI::menuManager->GoToScreenOfType<SectionState>();
        section->viewContainer.Start();
        // A tap on a lock fetches this profile before it buys, so the purchase tests need the
        // reply. The balance of 100 covers the price of 49.5 used below.
        nlohmann::json profile = {{"id", kProfileId}, {"status", "ACTIVE"}, {"balance", 100}};
        server.Script("/api/v1/profiles/current", {200, profile.dump()});
        // An opened lesson shows no first-visit dialog over the next taps.
        BoolHashed(LessonUI::FirstVisitKey(kProfileId, kLesson)).SetValue(true);
    }

    // Hands the lessons to the screen directly, without a request for them. The map is keyed by
    // id, so lessons drawn together need different ids. A repeated call draws the entries again
    // and may reuse pooled ones, which several tests depend on.
    void Render(std::vector<nlohmann::json> lessons) {
        auto set = std::make_shared<OrderedMap<std::uint32_t, LessonModel>>();
        for (const auto& json : lessons) {
            LessonModel model = LessonModel::FromJson(json);
            set->Add(model.id, model);
        }
        section->RenderLessons(set);
        harness.StepFrames(1);
    }
    // Looks up the shown look on every call, so a wait condition that uses it reads the entry as
    // it is at that moment, even after another render.
    LessonPanel& Shown(std::size_t index = 0) {
        return *ShownLook<LessonPanel>(section->poolObjects.at(index));
    }
    platform::Weak<platform::Button> EntryButton(std::size_t index = 0) {
        return Shown(index).GetObject().GetComponent<platform::Button>();
    }
    // Requests to this path are counted to tell how many purchases were really sent.
    std::string PurchasePath() const {
        return "/api/v1/profiles/" + std::to_string(kProfileId) + "/available-lessons/" +
               std::to_string(kLesson);
    }
    // Body of a purchase answer, with the progress as the backend returns it. A list with kLesson
    // in it opens the lock; an empty one leaves the lesson locked.
    static std::string Progress(std::vector<std::int64_t> available) {
        return nlohmann::json({{"profileId", kProfileId},
                               {"availableLessons", available},
                               {"finishedLessons", nlohmann::json::array()},
                               {"availableGames", nlohmann::json::array()},
                               {"finishedGames", nlohmann::json::array()}})
            .dump();
    }
    // Each look that shows the lesson: one purchase flag per look.
    std::vector<LessonPanel*> AllLooks(std::size_t index = 0) {
        return Looks<LessonPanel>(section->poolObjects.at(index));
    }
};

// Lesson 7 is in the progress and lesson 8 is not, so the same tap on the card opens the first and
// starts a purchase of the second.
TEST_F(LessonPanelTest, StatusAndProgressDecideWhatATapDoes) {
    SetProgress({kLesson});
    Render({Lesson(kLesson), Lesson(8)});
    EXPECT_FALSE(Shown(0).lockPanel->ActiveSelf());
    EXPECT_TRUE(Shown(1).lockPanel->ActiveSelf());

    harness.Tap(EntryButton(0));
    ASSERT_EQ(EventsNamed("Clicking on a lesson").size(), 1u);
    EXPECT_EQ(EventsNamed("Clicking on a lesson")[0].params.at(1),
              (platform::AnalyticsParam{"Lesson Id", std::int64_t{kLesson}}));
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<LessonState>());
    EXPECT_EQ(lessonScreen->Model().id, kLesson);
    HomeManagerUI::menuManager->GoToPreviousScreen();

    // The lock lies over the locked entry: a tap on the card reaches the lock's button.
    harness.Tap(EntryButton(1));
    EXPECT_TRUE(platform::EventSystem::Instance().lastClickPath.ends_with("lockPanelButton"));
    // The flag is up right after the tap, before any answer has come. The event count on the next
    // line stays at one, as a tap on the lock is not a click on a lesson.
    EXPECT_TRUE(Shown(1).buyRequest);
    EXPECT_EQ(EventsNamed("Clicking on a lesson").size(), 1u);
}

TEST_F(LessonPanelTest, AFailedModerationLeadsEveryTapToTheProfile) {
    // A tab bar built by hand, with the profile at index 0 and home at index 1. A selectedTap of 0
    // later on shows that the notice's button led to the profile.
    platform::Object& bar = platform::Object::Create("TapBar");
    auto& menu = bar.AddComponent<TapBarMenu>();
    menu.panelView = {platform::Weak<platform::Object>(platform::Object::Create("ProfileTab")),
                      platform::Weak<platform::Object>(platform::Object::Create("HomeTab"))};
    menu.selectedTap = 1;
    harness.StepFrames(1);

    // Both states are run because the moderation notice has to come before opening an available
    // lesson as well as before buying a locked one.
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "not available");
        SetStatus("PENDING_USER_CORRECTIONS");
        SetProgress(available ? std::vector<std::int64_t>{kLesson} : std::vector<std::int64_t>{});
        // The pass before this one ended on tab 0, so without going back to 1 the check of
        // selectedTap would hold even if the button did nothing.
        menu.SelectTab(1);
        Render({Lesson(kLesson)});
        // Click works on the entry's own button even while the lock lies over it, where a tap
        // would reach the lock's button instead.
        AppTestHarness::Click(EntryButton());
        harness.StepFrames(1);
        ASSERT_EQ(harness.ShownDialog(), "errorModal");
        const ErrorModal& notice = harness.Modal().errorModal;
        EXPECT_EQ(notice.descText->GetText(), LessonPanel::kModerationNotice);
        EXPECT_EQ(notice.buttonText->GetText(), "Профиль");
        AppTestHarness::Click(notice.button);
        harness.StepFrames(1);
        EXPECT_EQ(menu.selectedTap, 0);
        EXPECT_EQ(harness.ShownDialog(), "");
        EXPECT_TRUE(EventsNamed("Clicking on a lesson").empty());
    }

    // Pending moderation sees the ordinary open entry.
    SetStatus("PENDING_MODERATION");
    SetProgress({kLesson});
    Render({Lesson(kLesson)});
    AppTestHarness::Click(EntryButton());
    EXPECT_EQ(harness.ShownDialog(), "");
    EXPECT_EQ(EventsNamed("Clicking on a lesson").size(), 1u);
}

// Each game counts for 5 levels here. A stored level is capped at 5, and a finished game counts in
// full whatever is stored. So a stored 7 beside a 0 gives 5 of 10, or 50%; a finished game beside
// a 2 gives 7 of 10, or 70%; and a single level in three games gives 1 of 15, or 6.67%.
TEST_F(LessonPanelTest, ProgressCountsCappedLevelsAndFinishedGames) {
    struct Game {
        const char* uuid;
        float stored;  // negative: nothing stored
        bool finished;
    };
    struct Case {
        std::vector<Game> games;
        const char* text;
        float fill;
    };
    const std::vector<Case> cases{
        {{}, "0% Пройдено", 0},
        {{{"g1", -1, true}, {"g2", 0, false}, {"g3", -1, false}}, "33.33% Пройдено", 1.0f / 3},
        {{{"g1", 7, false}, {"g2", 0, false}}, "50% Пройдено", 0.5f},
        {{{"g1", 2, true}, {"g2", 2, false}}, "70% Пройдено", 0.7f},
        {{{"g1", 1, false}, {"g2", 0, false}, {"g3", 0, false}}, "6.67% Пройдено", 1.0f / 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json games = nlohmann::json::array();
        std::vector<std::string> finished;
        for (const Game& g : c.games) {
            games.push_back({{"uuid", g.uuid}, {"gameType", "QUIZ"}});
            // The key is written out by hand, so the entry finds the level only if it builds
            // exactly the same one for profile 42.
            FloatHashed key("Profile_42_Game_" + std::string(g.uuid) + "_LevelId");
            if (g.stored >= 0) {
                key.SetValue(g.stored);
            } else {
                // The uuids return from case to case, so "nothing stored" has to be made true by
                // removing the key.
                platform::PreferenceStore::Instance().DeleteKey(key.StoreKey());
            }
            if (g.finished) {
                finished.emplace_back(g.uuid);
            }
        }
        SetProgress({kLesson}, {}, finished);
        Render({Lesson(kLesson, games)});
        for (LessonPanel* look : AllLooks()) {
            MyProgressBar& bar = *look->progressBar;
            EXPECT_EQ(bar.progressText->GetText(), c.text);
            // The filled share is the bar's right anchor, from 0 to 1, so 70% stands at 0.7. The
            // tolerance is for shares such as a third, which a float cannot hold exactly.
            EXPECT_NEAR(bar.progressBarRect->AnchorMax().x, c.fill, 1e-5);
            EXPECT_EQ(bar.backgroundImage->color, (platform::Color{245, 248, 255, 255}));
            EXPECT_EQ(bar.progressBarImage->color, (platform::Color{255, 225, 126, 255}));
        }
    }
}

TEST_F(LessonPanelTest, AnEntryReusedForAnUnfinishedLessonShowsNoCompletionMark) {
    SetProgress({kLesson, 8}, {kLesson});
    Render({Lesson(kLesson)});
    // Kept to prove that the second render reuses this very entry. With a fresh one, the missing
    // completion mark would say nothing about resetting it.
    platform::Weak<PoolObject> entry = section->poolObjects[0];
    EXPECT_TRUE(Shown().completePanel->ActiveSelf());
    Render({Lesson(8)});
    ASSERT_TRUE(section->poolObjects[0] == entry);
    for (LessonPanel* look : AllLooks()) {
        EXPECT_FALSE(look->completePanel->ActiveSelf());
        EXPECT_FALSE(look->lockPanel->ActiveSelf());
    }
}

TEST_F(LessonPanelTest, TheLockSaysWhatTwoQuickTapsBuyOnceAndEveryLookOpensUp) {
    SetProgress({});
    server.Script(PurchasePath(), {200, Progress({kLesson})});
    nlohmann::json priced = Lesson(kLesson);
    // The price is shown without trailing zeros, as "49.5" before the sprite tag. Lesson 8 keeps
    // the fixture's price and is the case without a tag.
    priced["price"] = 49.5;
    Render({priced, Lesson(8)});
    for (LessonPanel* look : AllLooks(0)) {
        ASSERT_TRUE(look->priceText->GetObject().ActiveSelf());
        EXPECT_EQ(look->priceText->GetText(), "49.5 <sprite index=0>");
    }
    for (LessonPanel* look : AllLooks(1)) {
        EXPECT_TRUE(look->lockPanel->ActiveSelf());
        EXPECT_FALSE(look->priceText->GetObject().ActiveSelf()) << "no price, no price tag";
    }

    // The second click comes while the first purchase is still running and has to be ignored.
    // Otherwise the two request counts below would be 2.
    AppTestHarness::Click(Shown().lockPanelButton);
    AppTestHarness::Click(Shown().lockPanelButton);
    ASSERT_TRUE(harness.StepUntil([&] { return !Shown().buyRequest; }));
    // The flag has already fallen here. The extra time lets a late second request arrive, so that
    // the counts would show it.
    harness.StepFor(0.2);
    EXPECT_EQ(RequestsTo("/api/v1/profiles/current"), 1u);
    EXPECT_EQ(RequestsTo(PurchasePath()), 1u);
    // The look that was not tapped (grid or list) opens up as well.
    for (LessonPanel* look : AllLooks(0)) {
        EXPECT_FALSE(look->lockPanel->ActiveSelf()) << look->GetObject().Name();
        EXPECT_EQ(look->numberText->GetText(), "Урок 1") << "the ordinal label stays";
    }
    EXPECT_TRUE(Shown(1).lockPanel->ActiveSelf()) << "another entry keeps its lock";
    // The stored progress now holds the list from the server's answer, and the lock was opened
    // from that.
    EXPECT_EQ(harness.ProfileHolder().Progress().availableLessons,
              std::vector<std::int64_t>{kLesson});
}

TEST_F(LessonPanelTest, ARefusedPurchaseLeavesTheLockAndItCanBeTappedAgain) {
    // The refusal is logged as an error, so the expected text is registered before the request
    // goes out.
    LoggedErrors::Expect(R"(error request: {"entityName":"lesson","errorKey":"insufficientfunds")");
    SetProgress({});
    nlohmann::json refused = {{"status", 400},
                              {"title", "Bad Request"},
                              {"message", "error.insufficientfunds"},
                              {"entityName", "lesson"},
                              {"errorKey", "insufficientfunds"}};
    server.Script(PurchasePath(), {400, refused.dump()});
    Render({Lesson(kLesson)});
    AppTestHarness::Click(Shown().lockPanelButton);
    // A refusal must bring the flag down as well. If it stayed up, the lock would ignore the
    // second click below and the purchase could not be repeated.
    ASSERT_TRUE(harness.StepUntil([&] { return !Shown().buyRequest; }));
    EXPECT_TRUE(Shown().lockPanel->ActiveSelf());
    EXPECT_EQ(harness.ShownDialog(), "errorModal");
    AppTestHarness::Click(Shown().lockPanelButton);
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo(PurchasePath()) == 2; }));
}

TEST_F(LessonPanelTest, AFailedProfileRefreshClearsThePurchaseFlag) {
    LoggedErrors::Expect("error request: <html>down</html>");
    SetProgress({});
    // Takes the place of the good reply from SetUp. The body is not JSON, so the failure has to be
    // handled without an error object to read.
    server.Script("/api/v1/profiles/current", {500, "<html>down</html>", "text/html"});
    Render({Lesson(kLesson)});
    AppTestHarness::Click(Shown().lockPanelButton);
    // The flag has to be seen up first. If it had never risen, the wait on the next line would end
    // at once and prove nothing.
    ASSERT_TRUE(Shown().buyRequest);
    ASSERT_TRUE(harness.StepUntil([&] { return !Shown().buyRequest; }));
    EXPECT_EQ(RequestsTo(PurchasePath()), 0u) << "no purchase without a fresh profile";
    // A second profile request shows that the lock reacts again after the failure and starts from
    // the first step.
    AppTestHarness::Click(Shown().lockPanelButton);
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo("/api/v1/profiles/current") == 2; }));
}

// A refresh that draws the entries again while a purchase's answer is on its way gives the
// tapped entry back to its pool; the purchase, which the backend may have charged for, goes on.
TEST_F(LessonPanelTest, APurchaseOutlivesTheEntriesBeingDrawnAgain) {
    SetProgress({});
    ScriptedHttpServer::Reply slow{200, Progress({kLesson})};
    // Half a second keeps the purchase open long enough to draw the entries again and click once
    // more before the answer comes.
    slow.delaySeconds = 0.5;
    server.Script(PurchasePath(), slow);
    Render({Lesson(kLesson)});
    AppTestHarness::Click(Shown().lockPanelButton);
    // Waits until the purchase itself has arrived, so the next render falls between request and
    // answer and not during the profile fetch.
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo(PurchasePath()) == 1; }));

    Render({Lesson(kLesson)});
    AppTestHarness::Click(Shown().lockPanelButton);
    // The wait is on the stored progress and not on buyRequest, because the entry that raised the
    // flag has meanwhile gone back to the pool.
    ASSERT_TRUE(harness.StepUntil(
        [&] { return harness.ProfileHolder().Progress().availableLessons.size() == 1; }));
    harness.StepFor(0.2);
    EXPECT_EQ(RequestsTo(PurchasePath()), 1u) << "a tap meanwhile buys nothing more";
    for (LessonPanel* look : AllLooks()) {
        EXPECT_FALSE(look->lockPanel->ActiveSelf()) << "the entry drawn again opens up";
        EXPECT_FALSE(look->buyRequest);
    }
}

// A purchase that can no longer be answered (the screen left) leaves the lock usable.
TEST_F(LessonPanelTest, APurchaseStopsWithItsScreenAndTheLockCanBeTappedAgain) {
    SetProgress({});
    // Both answers carry an empty list, so the lock stays closed throughout. The purchases are
    // told apart by the request count and the flag.
    ScriptedHttpServer::Reply slow{200, Progress({})};
    slow.delaySeconds = 0.5;
    server.Script(PurchasePath(), slow);
    Render({Lesson(kLesson)});
    AppTestHarness::Click(Shown().lockPanelButton);
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo(PurchasePath()) == 1; }));
    // Switching the screen's object off and on stands for leaving and coming back while the slow
    // answer is still on its way.
    section->GetObject().SetActive(false);
    section->GetObject().SetActive(true);
    Render({Lesson(kLesson)});
    // From here on the answer comes without the delay, so that the second purchase can run to its
    // end.
    server.Script(PurchasePath(), {200, Progress({})});
    AppTestHarness::Click(Shown().lockPanelButton);
    // A count of 2 proves that the abandoned purchase no longer blocks the lock. The last wait
    // shows that the new one also brings its flag down.
    ASSERT_TRUE(harness.StepUntil([&] { return RequestsTo(PurchasePath()) == 2; }));
    ASSERT_TRUE(harness.StepUntil([&] { return !Shown().buyRequest; }));
}

}  // namespace
