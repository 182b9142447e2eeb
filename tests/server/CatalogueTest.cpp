/*
 * Walks the learning catalogue as a client would: sections, their lessons, purchases, hints,
 * progress and coin bundles. Each test signs in with its own phone number, so it starts from a
 * fresh profile with 200 coins and only the free lessons open. Later expectations build on earlier
 * calls, since purchases and hints lower the balance and progress updates are merged into what is
 * stored. Balances are read back after refusals as well, to show that a refused request charges
 * nothing.
 */
#include <algorithm>

#include "ServerFixture.h"

namespace {

class CatalogueTest : public ServerFixture {
protected:
    // Looks the profile up by token on each call, which costs a request, so tests that need the
    // path often keep the result. The id is read as 64 bits because user ids exceed 32.
    std::string ProfilePath(const std::string& token) {
        return "/api/v1/profiles/" + std::to_string(Profile(token)["id"].get<std::int64_t>());
    }
    // A linear search by JSON equality, so it serves numeric lesson ids and string game uuids
    // alike.
    static bool Holds(const Json& list, const Json& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }
};

TEST_F(CatalogueTest, SectionsAreOnePageInCatalogueOrder) {
    std::string token = SignInByPhone("+79163330001");
    Json sections = Body(Get("/api/v1/sections?sort=positionIndex,asc&page=0", token));
    ASSERT_EQ(sections.size(), 4u);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        titles.push_back(sections[i]["title"]);
        // Each section is compared with the one before it: positions must rise strictly, and the
        // earlier section must link to this one. The first has no predecessor to index.
        if (i > 0) {
            EXPECT_LT(sections[i - 1]["positionIndex"], sections[i]["positionIndex"]);
            EXPECT_EQ(sections[i - 1]["nextSectionId"], sections[i]["id"]);
        }
        std::string logo = sections[i]["logo"]["path"];
        // Logos are absolute addresses under the server's own base. The base is then cut off,
        // because the client takes a path.
        EXPECT_EQ(logo.rfind(baseUrl + "/media/", 0), 0u);
        EXPECT_EQ(Client().Get(logo.substr(baseUrl.size()).c_str())->status, 200);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Фармакология", "Первая помощь", "Сестринское дело",
                                                "Клиническая фармация"}));
    EXPECT_EQ(sections[3]["lessonCount"], 0);
    // A page past the end is an empty array and not an error.
    EXPECT_TRUE(Body(Get("/api/v1/sections?sort=positionIndex,asc&page=1", token)).empty());
}

TEST_F(CatalogueTest, LessonsPageTwentyAtATime) {
    std::string token = SignInByPhone("+79163330002");
    Json sections = Body(Get("/api/v1/sections?sort=positionIndex,asc&page=0", token));
    std::int64_t sectionId = sections[0]["id"];
    std::int64_t expected = sections[0]["lessonCount"];
    // More than 20 lessons are needed, or the second page would never be reached.
    ASSERT_GT(expected, 20);
    std::vector<std::int64_t> seen;
    // Carried over from page to page, so the order must also hold across the page boundary.
    // Starting at -1 lets position 0 pass.
    int lastPosition = -1;
    for (int page = 0;; ++page) {
        Json lessons = Body(Get("/api/v1/lessons?sectionId.equals=" + std::to_string(sectionId) +
                                    "&sort=positionIndex,asc&page=" + std::to_string(page),
                                token));
        ASSERT_TRUE(lessons.is_array());
        for (const Json& lesson : lessons) {
            EXPECT_EQ(lesson["sectionId"], sectionId);
            EXPECT_GT(lesson["positionIndex"].get<int>(), lastPosition);
            lastPosition = lesson["positionIndex"];
            seen.push_back(lesson["id"]);
        }
        // The first page with fewer than 20 lessons is the last, and it must be page 1. That holds
        // for 21 to 39 lessons; with exactly 40, page 1 would be full and the loop would stop at
        // page 2 and fail.
        if (lessons.size() < 20) {
            EXPECT_EQ(page, 1);
            break;
        }
    }
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), expected);
    // std::unique removes only adjacent duplicates, so the ids are sorted first. It returns the
    // end when there were none.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "no lesson on two pages";

    std::int64_t empty = sections[3]["id"];
    EXPECT_TRUE(Body(Get("/api/v1/lessons?sectionId.equals=" + std::to_string(empty) +
                             "&sort=positionIndex,asc&page=0",
                         token))
                    .empty());
    EXPECT_EQ(Get("/api/v1/lessons?sectionId.equals=3&page=-1", token)->status, 400);
}

TEST_F(CatalogueTest, BuyingALessonChargesItsPriceOnceAndOpensItsGames) {
    std::string token = SignInByPhone("+79163330003");
    std::string path = ProfilePath(token);
    Json lessons =
        Body(Get("/api/v1/lessons?sectionId.equals=3&sort=positionIndex,asc&page=0", token));
    Json progress = Body(Get(path + "/progress", token));
    EXPECT_EQ(progress["profileId"], Profile(token)["id"]);
    // Points into the lesson list, which is not modified afterwards, so the pointer stays valid
    // for the rest of the test.
    const Json* priced = nullptr;
    for (const Json& lesson : lessons) {
        bool open = Holds(progress["availableLessons"], lesson["id"]);
        // For a new user a lesson is open exactly when it is free.
        EXPECT_EQ(open, lesson["price"] == 0.0) << lesson["id"];
        if (lesson["price"] == 150.0 && priced == nullptr) {
            priced = &lesson;
        }
    }
    ASSERT_NE(priced, nullptr);
    std::string buy = path + "/available-lessons/" + std::to_string((*priced)["id"].get<int>());

    auto bought = Send("POST", buy, nullptr, token);
    ASSERT_EQ(bought->status, 200);
    Json after = Body(bought);
    // Buying a lesson opens the lesson and all its games in the same answer.
    EXPECT_TRUE(Holds(after["availableLessons"], (*priced)["id"]));
    for (const Json& game : (*priced)["games"]) {
        EXPECT_TRUE(Holds(after["availableGames"], game["uuid"]));
    }
    // 200 - 150 = 50. Repeating the purchase answers 200 as well but leaves the balance at 50, so
    // a client may retry it.
    EXPECT_EQ(Profile(token)["balance"], 50.0);
    EXPECT_EQ(Send("POST", buy, nullptr, token)->status, 200);
    EXPECT_EQ(Profile(token)["balance"], 50.0) << "an open lesson is not charged again";

    for (const Json& lesson : lessons) {
        // A price of 100 is above the 50 coins left, so the purchase must be refused with the
        // funds message in the title.
        if (lesson["price"] == 100.0) {
            auto refused =
                Send("POST", path + "/available-lessons/" + std::to_string(lesson["id"].get<int>()),
                     nullptr, token);
            ASSERT_EQ(refused->status, 400);
            std::string title = Body(refused)["title"];
            EXPECT_NE(title.find("insufficient funds on balance!"), std::string::npos);
            break;
        }
    }
    EXPECT_EQ(Profile(token)["balance"], 50.0);
    EXPECT_EQ(Send("POST", path + "/available-lessons/99999", nullptr, token)->status, 404);
}

TEST_F(CatalogueTest, HintsCostCoinsInOpenLessonsOnly) {
    std::string token = SignInByPhone("+79163330004");
    std::string path = ProfilePath(token);
    Json lessons =
        Body(Get("/api/v1/lessons?sectionId.equals=3&sort=positionIndex,asc&page=0", token));
    // The first lesson is free and therefore open without a purchase, which a hint requires.
    const Json& freeLesson = lessons[0];
    ASSERT_EQ(freeLesson["price"], 0.0);
    std::string uuid = freeLesson["games"][0]["uuid"];
    std::string hint = path + "/available-lessons/" + std::to_string(freeLesson["id"].get<int>()) +
                       "/games/" + uuid + "/prompt";
    ASSERT_EQ(Send("POST", hint, nullptr, token)->status, 200);
    // The default hint price is 10, so 200 becomes 190.
    EXPECT_EQ(Profile(token)["balance"], 190.0);

    // The fourth lesson has a price and has not been bought, so hints for its games are refused
    // with 400.
    const Json& locked = lessons[3];
    ASSERT_GT(locked["price"].get<double>(), 0.0);
    std::string lockedHint = path + "/available-lessons/" +
                             std::to_string(locked["id"].get<int>()) + "/games/" +
                             locked["games"][0]["uuid"].get<std::string>() + "/prompt";
    EXPECT_EQ(Send("POST", lockedHint, nullptr, token)->status, 400);
    // Pairs the open lesson with a game of the locked one. The game is not part of that lesson, so
    // the answer is 404 and not a refusal over access.
    std::string foreignGame = path + "/available-lessons/" +
                              std::to_string(freeLesson["id"].get<int>()) + "/games/" +
                              locked["games"][0]["uuid"].get<std::string>() + "/prompt";
    EXPECT_EQ(Send("POST", foreignGame, nullptr, token)->status, 404);

    // Sets the balance half a coin below the price, so a check that rounded 9.5 up to 10 would let
    // the hint through.
    Send("PATCH", "/__admin/profiles/" + std::to_string(Profile(token)["id"].get<std::int64_t>()),
         {{"balance", 9.5}});
    auto poor = Send("POST", hint, nullptr, token);
    ASSERT_EQ(poor->status, 400);
    EXPECT_NE(Body(poor)["title"].get<std::string>().find("insufficient funds on balance!"),
              std::string::npos);
    EXPECT_EQ(Profile(token)["balance"], 9.5);
}

TEST_F(CatalogueTest, ProgressTakesOnlyFinishedGamesThatAreOpen) {
    std::string token = SignInByPhone("+79163330005");
    std::string path = ProfilePath(token);
    Json lessons =
        Body(Get("/api/v1/lessons?sectionId.equals=3&sort=positionIndex,asc&page=0", token));
    Json progress = Body(Get(path + "/progress", token));
    const Json& open = lessons[0];
    const Json& locked = lessons[3];
    progress["finishedGames"] = Json::array();
    for (const Json& game : open["games"]) {
        progress["finishedGames"].push_back(game["uuid"]);
    }
    // Claims a win in a locked lesson and access to that lesson. The request still succeeds, but
    // both claims must be missing from what is stored.
    progress["finishedGames"].push_back(locked["games"][0]["uuid"]);
    progress["availableLessons"].push_back(locked["id"]);
    ASSERT_EQ(Send("PUT", path + "/progress", progress, token)->status, 200);

    Json stored = Body(Get(path + "/progress", token));
    EXPECT_EQ(stored["finishedGames"].size(), open["games"].size());
    EXPECT_FALSE(Holds(stored["availableLessons"], locked["id"]));
    // The finished lesson was never sent. The server derives it once all the lesson's games are
    // finished.
    EXPECT_TRUE(Holds(stored["finishedLessons"], open["id"])) << "all its games are won";

    // The profile id in the body must agree with the one in the path, or the update is refused.
    progress["profileId"] = 12345;
    EXPECT_EQ(Send("PUT", path + "/progress", progress, token)->status, 400);
}

TEST_F(CatalogueTest, ProgressKeepsTheFinishedListsAsSentAndLosesNothing) {
    std::string token = SignInByPhone("+79163330007");
    std::string path = ProfilePath(token);
    Json lessons =
        Body(Get("/api/v1/lessons?sectionId.equals=3&sort=positionIndex,asc&page=0", token));
    Json progress = Body(Get(path + "/progress", token));
    // One game each of the first two lessons (each has more), so no lesson finishes by itself.
    Json won = {lessons[1]["games"][1]["uuid"], lessons[0]["games"][0]["uuid"]};
    // The second lesson's game comes before the first's, so a server that sorted by catalogue
    // order would fail the comparison below.
    progress["finishedGames"] = won;
    // The third lesson is sent twice. Only its first occurrence is kept, so 2, 1, 2 is stored as
    // 2, 1.
    progress["finishedLessons"] = {lessons[2]["id"], lessons[1]["id"], lessons[2]["id"]};
    auto put = Send("PUT", path + "/progress", progress, token);
    ASSERT_EQ(put->status, 200);
    Json stored = Body(Get(path + "/progress", token));
    EXPECT_EQ(stored["finishedGames"], won);
    EXPECT_EQ(stored["finishedLessons"], Json({lessons[2]["id"], lessons[1]["id"]}));
    EXPECT_EQ(stored["availableLessons"], progress["availableLessons"]);
    // The answer to an update is the merged record, so a client need not fetch it again.
    EXPECT_EQ(Body(put), stored);

    // A stale record (sent again from an old copy) adds its game and takes nothing back.
    Json stale = progress;
    stale["finishedGames"] = {lessons[2]["games"][0]["uuid"]};
    stale["finishedLessons"] = Json::array();
    ASSERT_EQ(Send("PUT", path + "/progress", stale, token)->status, 200);
    stored = Body(Get(path + "/progress", token));
    // The merge puts the games just sent first, then the stored ones that were not sent, in their
    // old order. The empty lesson list sent along removes nothing.
    EXPECT_EQ(stored["finishedGames"], Json({lessons[2]["games"][0]["uuid"], won[0], won[1]}));
    EXPECT_EQ(stored["finishedLessons"], Json({lessons[2]["id"], lessons[1]["id"]}));
}

// Runs the same catalogue helpers against a server with its own hint price, set by overriding the
// fixture's configuration hook.
class HintPriceTest : public CatalogueTest {
protected:
    void Configure(ServerOptions& options) override { options.hintPrice = 7; }
};

TEST_F(HintPriceTest, AHintCostsTheConfiguredPrice) {
    std::string token = SignInByPhone("+79163330008");
    Json lesson =
        Body(Get("/api/v1/lessons?sectionId.equals=3&sort=positionIndex,asc&page=0", token))[0];
    std::string hint = ProfilePath(token) + "/available-lessons/" +
                       std::to_string(lesson["id"].get<int>()) + "/games/" +
                       lesson["games"][0]["uuid"].get<std::string>() + "/prompt";
    ASSERT_EQ(Send("POST", hint, nullptr, token)->status, 200);
    // 200 - 7 = 193, where the default price would leave 190.
    EXPECT_EQ(Profile(token)["balance"], 193.0);
    Send("PATCH", "/__admin/profiles/" + std::to_string(Profile(token)["id"].get<std::int64_t>()),
         {{"balance", 6.5}});
    // 6.5 is below the configured 7, so the hint is refused and the balance stays as it was.
    EXPECT_EQ(Send("POST", hint, nullptr, token)->status, 400);
    EXPECT_EQ(Profile(token)["balance"], 6.5);
}

TEST_F(CatalogueTest, BundlesAreATopLevelArray) {
    std::string token = SignInByPhone("+79163330006");
    // The answer is a bare array with no wrapping object, and each entry must carry all four keys.
    Json bundles = Body(Get("/api/v1/bundles", token));
    ASSERT_TRUE(bundles.is_array());
    ASSERT_GE(bundles.size(), 3u);
    for (const Json& bundle : bundles) {
        for (const char* key : {"id", "price", "coinCount", "available"}) {
            EXPECT_TRUE(bundle.contains(key)) << key;
        }
    }
}

}  // namespace
