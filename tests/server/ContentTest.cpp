#include <regex>
#include <set>

#include "ContentBuilder.h"
#include "CourseContent.h"
#include "ServerFixture.h"

namespace {

std::u32string Letters(const std::string& word) {
    std::u32string out;
    for (std::size_t i = 0; i < word.size();) {
        auto byte = static_cast<unsigned char>(word[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
        } else {
            out.push_back(((byte & 0x1F) << 6) | (static_cast<unsigned char>(word[i + 1]) & 0x3F));
            i += 2;
        }
    }
    return out;
}

// Lays the words out one after another as paths of side-by-side free cells of a 5 x 5 grid.
bool Place(const std::vector<std::size_t>& lengths, std::size_t word, std::size_t letter, int cell,
           std::vector<bool>& used) {
    if (word == lengths.size()) {
        return true;
    }
    if (letter == lengths[word]) {
        return Place(lengths, word + 1, 0, -1, used);
    }
    std::vector<int> candidates;
    if (cell < 0) {
        for (int c = 0; c < 25; ++c) {
            candidates.push_back(c);
        }
    } else {
        int row = cell / 5;
        int column = cell % 5;
        if (row > 0)
            candidates.push_back(cell - 5);
        if (row < 4)
            candidates.push_back(cell + 5);
        if (column > 0)
            candidates.push_back(cell - 1);
        if (column < 4)
            candidates.push_back(cell + 1);
    }
    for (int next : candidates) {
        if (used[next]) {
            continue;
        }
        used[next] = true;
        if (Place(lengths, word, letter + 1, next, used)) {
            return true;
        }
        used[next] = false;
    }
    return false;
}

TEST(CourseContent, WordLevelsKeepTheGridLimits) {
    for (const auto& section : CourseContent::Sections()) {
        for (const auto& level : section.wordLevels) {
            SCOPED_TRACE(level.goal);
            EXPECT_GE(level.words.size(), 2u);
            EXPECT_LE(level.words.size(), 4u);
            std::vector<std::size_t> lengths;
            std::size_t total = 0;
            for (const std::string& word : level.words) {
                std::u32string letters = Letters(word);
                EXPECT_GE(letters.size(), 2u) << word;
                EXPECT_LE(letters.size(), 7u) << word;
                for (char32_t c : letters) {
                    EXPECT_TRUE(c >= 0x0410 && c <= 0x042F) << word << " has a letter outside А..Я";
                }
                lengths.push_back(letters.size());
                total += letters.size();
            }
            EXPECT_LE(total, 25u);
            std::vector<bool> used(25, false);
            EXPECT_TRUE(Place(lengths, 0, 0, -1, used));
        }
        for (const auto& level : section.quizLevels) {
            EXPECT_FALSE(level.correct.empty()) << level.goal;
            EXPECT_EQ(level.correct.size() + level.wrong.size(), 4u) << level.goal;
        }
    }
}

class SeededContentTest : public ServerFixture {};

TEST_F(SeededContentTest, EveryLessonHasABodyPictureAndPlayableGames) {
    std::string token = SignInByPhone("+79166660001");
    const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const std::regex term("<p><strong>[^<]+</strong> — [^<]+</p>");
    std::set<std::string> uuids;
    std::set<double> prices;
    int lessonCount = 0;
    for (const Json& section : Body(Get("/api/v1/sections?sort=positionIndex,asc&page=0", token))) {
        for (int page = 0; page < 3; ++page) {
            Json lessons = Body(
                Get("/api/v1/lessons?sectionId.equals=" + std::to_string(section["id"].get<int>()) +
                        "&sort=positionIndex,asc&page=" + std::to_string(page),
                    token));
            for (const Json& lesson : lessons) {
                SCOPED_TRACE(lesson["title"].get<std::string>());
                ++lessonCount;
                prices.insert(lesson["price"].get<double>());
                std::string body = lesson["body"];
                EXPECT_EQ(body.rfind("<p>План урока:</p>\n<ol><li>", 0), 0u);
                EXPECT_TRUE(std::regex_search(body, term));
                EXPECT_NE(body.find("&laquo;"), std::string::npos);
                EXPECT_FALSE(lesson["description"].get<std::string>().empty());
                EXPECT_EQ(lesson["logo"]["path"].get<std::string>().rfind(baseUrl, 0), 0u);
                ASSERT_GE(lesson["games"].size(), 1u);
                ASSERT_LE(lesson["games"].size(), 3u);
                for (const Json& game : lesson["games"]) {
                    std::string id = game["uuid"];
                    EXPECT_TRUE(std::regex_match(id, uuid)) << id;
                    EXPECT_TRUE(uuids.insert(id).second) << "uuids are unique";
                    EXPECT_GE(game["levels"].size(), 5u);
                    EXPECT_GT(game["answerTimeInSeconds"].get<int>(), 0);
                    for (const Json& level : game["levels"]) {
                        if (game["gameType"] == "QUIZ") {
                            EXPECT_EQ(level["correctAnswers"].size() + level["wrongAnswers"].size(),
                                      4u);
                            std::string picture = level["correctAnswers"][0]["image"]["path"];
                            EXPECT_EQ(Client().Get(picture.substr(baseUrl.size()).c_str())->status,
                                      200);
                        } else {
                            EXPECT_EQ(game["gameType"], "BALDA");
                            EXPECT_GE(level["answers"].size(), 2u);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(lessonCount, 25);
    EXPECT_EQ(prices, (std::set<double>{0, 50, 100, 150}));
}

TEST(SeedingTest, SeedsAnEmptyFolderOnlyOnce) {
    char pattern[] = "/tmp/medlearn-seed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ServerOptions options;
    options.dataDir = pattern;
    options.seed = true;
    options.makeDemoVideo = false;
    options.fastPasswordHashing = true;
    std::string firstToken;
    {
        Server server(options);
        ASSERT_TRUE(server.Start());
        httplib::Client client("127.0.0.1", server.Port());
        auto result = client.Post("/api/v1/organizations", "", "application/json");
        ASSERT_TRUE(result);
    }
    auto database = Database::Open(options.dataDir / "medlearn.db");
    ASSERT_TRUE(database);
    database->Exec("UPDATE profiles SET balance = 4321 WHERE phone_number = '+79990000001'");
    {
        Server server(options);
        ASSERT_TRUE(server.Start());
    }
    Statement balance =
        database->Prepare("SELECT balance, COUNT(*) FROM profiles WHERE phone_number = ?");
    balance.Bind(ContentBuilder::kActivePhone);
    ASSERT_TRUE(balance.Step());
    EXPECT_EQ(balance.Real(0), 4321) << "a second start keeps the database";
    EXPECT_EQ(balance.Int(1), 1);
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
