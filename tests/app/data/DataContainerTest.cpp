/*
 * Checks how the container pages through sections, what it keeps when a request fails, when it
 * reads the list afresh and how it reacts to a refused profile request. A test scripts a reply on
 * a local HTTP server, calls an update method and steps frames until the answer has been handled.
 * It then compares the held data with the request targets the server recorded, which show the page
 * numbers asked for. The reply has to be scripted before the update call, since the request goes
 * out while the frames run.
 */
#include "data/DataContainer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

// Ids run on without gaps, so pages can be lined up by their first id: SectionPage(21, 7) holds
// ids 21 to 27.
std::string SectionPage(int firstId, int count) {
    nlohmann::json page = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        page.push_back({{"id", firstId + i},
                        {"title", "Раздел " + std::to_string(firstId + i)},
                        {"lessonCount", 3},
                        {"logo", {{"path", ""}}}});
    }
    return page.dump();
}

class DataContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.UseBackend(server.BaseUrl());
        // The id does not fit in 32 bits. Cut to that width it would become 1001, and the progress
        // request would miss the path scripted for 8589935593.
        harness.SetProfileId(8589935593);
        platform::Object& services = platform::Object::Create("Services");
        container = &services.AddComponent<DataContainer>();
    }

    void ServeSections(int firstId, int count) {
        server.Script("/api/v1/sections", {200, SectionPage(firstId, count)});
    }

    std::size_t Held() const { return container->Sections.Value()->Count(); }

    // Selects by the bare path but returns the full target with its query, so the page numbers can
    // be compared.
    std::vector<std::string> SectionTargets() const {
        std::vector<std::string> targets;
        for (const auto& r : server.Requests()) {
            if (r.path == "/api/v1/sections") {
                targets.push_back(r.target);
            }
        }
        return targets;
    }

    // The condition also holds when no request was started, so a true result does not prove that
    // one was sent; tests that care look at SectionTargets().
    bool Settle() {
        return harness.StepUntil([this] { return !container->SectionsLoading(); });
    }

    // Declared before the harness and therefore destroyed after it, so the server is still there
    // while the app side is torn down. The container is a plain pointer to a component of the
    // "Services" object.
    ScriptedHttpServer server;
    AppTestHarness harness;
    DataContainer* container = nullptr;
};

TEST_F(DataContainerTest, PagesMergeInOrderAndAShortPageEndsPaging) {
    ServeSections(1, 20);
    container->UpdateSections(false);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Held(), 20u);

    ServeSections(21, 7);
    // Two scroll requests in one frame send one request.
    container->UpdateSections(true);
    container->UpdateSections(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Held(), 27u);

    container->UpdateSections(true);  // 27 < 2 × 20 + 20: nothing more to ask for
    // Gives an unwanted third request time to reach the server before the targets are compared.
    harness.StepFrames(5);
    EXPECT_EQ(SectionTargets(),
              (std::vector<std::string>{"/api/v1/sections?sort=positionIndex,asc&page=0",
                                        "/api/v1/sections?sort=positionIndex,asc&page=1"}));
    // The dictionary enumerates in the order received.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, section] : *container->Sections.Value()) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 27u);
}

// 19 is one less than a full page of 20, the largest first page that ends paging.
TEST_F(DataContainerTest, AFirstPageOf19EndsPagingAtOnce) {
    ServeSections(1, 19);
    container->UpdateSections(false);
    ASSERT_TRUE(Settle());
    container->UpdateSections(true);
    harness.StepFrames(5);
    EXPECT_EQ(SectionTargets().size(), 1u);
}

TEST_F(DataContainerTest, AFailedPageKeepsTheDictionaryAndIsAskedForAgain) {
    LoggedErrors::Expect("error request: <html>down</html>");
    ServeSections(1, 20);
    container->UpdateSections(false);
    ASSERT_TRUE(Settle());
    // Keeps the held pointer, so the later comparison asks whether the same dictionary is still in
    // place rather than one with equal content.
    auto before = container->Sections.Value();

    server.Script("/api/v1/sections", {500, "<html>down</html>", "text/html"});
    container->UpdateSections(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(container->Sections.Value(), before);
    // The page number moves on only after a successful answer. It stays 0 here, so the next
    // request asks for page 1 again instead of skipping to page 2.
    EXPECT_EQ(container->SectionsPage(), 0);

    ServeSections(21, 5);
    container->UpdateSections(true);
    ASSERT_TRUE(Settle());
    // The 20 sections from before the failure plus the 5 of the repeated page.
    EXPECT_EQ(Held(), 25u);
    EXPECT_EQ(SectionTargets().back(), "/api/v1/sections?sort=positionIndex,asc&page=1");
}

TEST_F(DataContainerTest, AnHourAfterTheLastRequestPageZeroIsReadAgainAndReplacesTheList) {
    ServeSections(1, 20);
    container->UpdateSections(false);
    ASSERT_TRUE(Settle());
    ServeSections(21, 20);
    container->UpdateSections(true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Held(), 40u);

    ServeSections(101, 20);
    // Just short of the hour nothing is asked for; then page 0 replaces the dictionary.
    for (int i = 0; i < 11990; ++i) {
        // 11990 steps of 0.3 s make 3597 s, three seconds short of the hour; the wait below then
        // crosses it.
        harness.Engine().StepSimulated(0.3);
    }
    EXPECT_EQ(SectionTargets().size(), 2u);
    ASSERT_TRUE(harness.StepUntil([this] { return SectionTargets().size() == 3; }, 10));
    ASSERT_TRUE(Settle());
    // 20 and not 60: the new page 0 takes the place of the 40 sections held, and the page number
    // starts from 0 again.
    EXPECT_EQ(Held(), 20u);
    EXPECT_EQ(container->SectionsPage(), 0);
    EXPECT_TRUE(container->Sections.Value()->Contains(101));
}

TEST_F(DataContainerTest, AFailedProgressFetchKeepsTheHeldProgressAndStillCallsBack) {
    // The failing reply has an empty body, so nothing follows the prefix in the expected error.
    LoggedErrors::Expect("error request: ");
    server.Script("/api/v1/profiles/8589935593/progress",
                  {200, R"({"profileId":8589935593,"availableLessons":[5]})"});
    bool called = false;
    container->UpdateProgress([&called] { called = true; });
    ASSERT_TRUE(harness.StepUntil([&called] { return called; }));
    ASSERT_EQ(harness.ProfileHolder().Progress().availableLessons.size(), 1u);

    server.Script("/api/v1/profiles/8589935593/progress", {500, ""});
    // Reset so that the second wait cannot be satisfied by the first callback.
    called = false;
    container->UpdateProgress([&called] { called = true; });
    ASSERT_TRUE(harness.StepUntil([&called] { return called; }));
    // The callback reports that the request is finished, not that it succeeded, so a caller finds
    // the earlier progress {5} still in place.
    EXPECT_EQ(harness.ProfileHolder().Progress().availableLessons, std::vector<std::int64_t>{5});
}

}  // namespace

namespace {

class DataContainerProfileTest : public DataContainerTest {};

TEST_F(DataContainerProfileTest, ARefusedTokenLeadsBackToTheSignInAndOtherFailuresStay) {
    LoggedErrors::Expect(R"(error request: {"title":"refused"})");
    struct Case {
        int status;
        bool backToSignIn;
    };
    int signInLoads = 0;
    // Replaces scene 0 with a counter, so a return to the sign-in can be observed without building
    // that scene.
    platform::World::Instance().RegisterScene(0, [&signInLoads] { ++signInLoads; });
    // The 401 last: loading the sign-in scene takes the container with the old scene.
    for (const Case& c : {Case{500, false}, Case{401, true}}) {
        SCOPED_TRACE(c.status);
        // Both cases send the same body, which leaves the status as the one thing that can decide
        // between staying and going back.
        server.Script("/api/v1/profiles/current", {c.status, R"({"title":"refused"})"});
        bool failed = false;
        bool succeeded = false;
        container->UpdateProfile([&succeeded] { succeeded = true; }, [&failed] { failed = true; });
        ASSERT_TRUE(harness.StepUntil([&failed] { return failed; }));
        EXPECT_FALSE(succeeded);
        // The counter is not reset between cases: it is still 0 after the 500 and reaches 1 with
        // the 401. The failure callback runs in both.
        EXPECT_EQ(signInLoads, c.backToSignIn ? 1 : 0);
    }
}

}  // namespace
