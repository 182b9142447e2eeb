/*
 * Checks the course content twice: straight from the tables that CourseContent holds, and again as
 * a seeded server returns it over HTTP. SeededContentTest signs in and gathers sections and
 * lessons during set-up, so its tests only walk what was collected. Word levels from both sources
 * end in ExpectWordLevelFits, which decodes the words into letters and searches for a layout on
 * the grid. Lesson bodies go through Read, which cuts the markup into a heading, plan lists and
 * terms. The last test works without the fixture: it starts two servers in turn on one folder and
 * looks into the database between and after them.
 */
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ContentBuilder.h"
#include "CourseContent.h"
#include "ServerFixture.h"

namespace {

// Decodes UTF-8 so that the size of the result counts letters, not bytes. It handles sequences of
// one and two bytes, which covers ASCII and Cyrillic; a word must hold nothing longer.
std::u32string Letters(const std::string& word) {
    std::u32string out;
    for (std::size_t i = 0; i < word.size();) {
        auto byte = static_cast<unsigned char>(word[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
        } else {
            // Five bits come from the lead byte and six from the next one. For А, stored as D0 90,
            // that is (0x10 << 6) | 0x10 = 0x410.
            out.push_back(((byte & 0x1F) << 6) | (static_cast<unsigned char>(word[i + 1]) & 0x3F));
            i += 2;
        }
    }
    return out;
}

// Lays the words out one after another as paths of side-by-side free cells of a 5 x 5 grid.
bool Place(const std::vector<std::size_t>& lengths, std::size_t word, std::size_t letter, int cell,
           std::vector<bool>& used) {
    // Each word has its cells, and `used` is left marked with the layout found.
    if (word == lengths.size()) {
        return true;
    }
    // The word is complete, so the next one starts afresh: -1 says there is no previous cell to
    // stay beside.
    if (letter == lengths[word]) {
        return Place(lengths, word + 1, 0, -1, used);
    }
    std::vector<int> candidates;
    // The first letter of a word may go on any cell; later letters must touch the one before.
    if (cell < 0) {
        for (int c = 0; c < 25; ++c) {
            candidates.push_back(c);
        }
    } else {
        // Cells are numbered row by row: cell 7 is row 1, column 2, with neighbours 2, 12, 6 and
        // 8. The column checks stop a path from wrapping, as cell 4 + 1 would land on cell 5 at
        // the start of the next row.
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
        // Marked before going deeper, so that neither this word nor a later one can take the cell
        // again.
        used[next] = true;
        if (Place(lengths, word, letter + 1, next, used)) {
            return true;
        }
        // Backtracking: the cell is freed before the next candidate is tried, so a failed call
        // returns `used` as it got it. The search tries all paths, and false therefore means that
        // no layout exists.
        used[next] = false;
    }
    return false;
}

// The word grid's limits: one to six Cyrillic words whose letters, laid out as paths, fit the
// 5 x 5 grid.
void ExpectWordLevelFits(const std::vector<std::string>& words) {
    // These are EXPECT checks, so one bad word doesn't hide problems in the words after it.
    EXPECT_GE(words.size(), 1u);
    EXPECT_LE(words.size(), 6u);
    std::vector<std::size_t> lengths;
    for (const std::string& word : words) {
        std::u32string letters = Letters(word);
        EXPECT_GE(letters.size(), 1u) << word;
        for (char32_t c : letters) {
            // The range is А to Я in capitals. Lower-case letters fail, and so does Ё, which is
            // U+0401 and lies outside it.
            EXPECT_TRUE(c >= 0x0410 && c <= 0x042F) << word << " has a letter outside А..Я";
        }
        lengths.push_back(letters.size());
    }
    std::vector<bool> used(25, false);
    EXPECT_TRUE(Place(lengths, 0, 0, -1, used)) << "the words do not fit the grid";
}

TEST(CourseContent, LevelsKeepTheGamesLimits) {
    for (const auto& section : CourseContent::Sections()) {
        for (const auto& level : section.wordLevels) {
            // The helper sees only the words, so the trace adds the level's goal to its failure
            // messages.
            SCOPED_TRACE(level.goal);
            ExpectWordLevelFits(level.words);
        }
        for (const auto& level : section.quizLevels) {
            EXPECT_FALSE(level.correct.empty()) << level.goal;
            // Four choices in total, however they are split: one correct answer needs three wrong
            // ones.
            EXPECT_EQ(level.correct.size() + level.wrong.size(), 4u) << level.goal;
        }
    }
}

// Takes the limit from the configuration in the source tree instead of repeating the number here.
// If the key is absent the result is 0, which the caller has to reject.
int MaxLevelCount() {
    std::ifstream in(std::string(MEDLEARN_SOURCE_DIR) + "/assets/Config.json");
    std::stringstream text;
    text << in.rdbuf();
    return static_cast<int>(JsonText::Parse(text.str()).value_or(Json()).value("maxLevelCount", 0));
}

class SeededContentTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        token = SignInByPhone("+79166660001");
        sections = Body(Get("/api/v1/sections?sort=positionIndex,asc&page=0", token));
        for (const Json& section : sections) {
            // Three pages are requested for each section, even if an earlier one came back empty.
            // Lessons beyond page 2 would not reach the tests, so a much longer section needs a
            // higher bound here.
            for (int page = 0; page < 3; ++page) {
                Json lessons = Body(Get(
                    "/api/v1/lessons?sectionId.equals=" + std::to_string(section["id"].get<int>()) +
                        "&sort=positionIndex,asc&page=" + std::to_string(page),
                    token));
                for (const Json& lesson : lessons) {
                    lessonsBySection[section["id"]].push_back(lesson);
                }
            }
        }
    }

    std::string token;
    Json sections;
    // Keyed by section id, with lessons in positionIndex order because the pages are appended in
    // turn. A section without lessons gets no entry. Iteration follows the ids, not the display
    // order, so the first section has to be looked up through `sections`.
    std::map<std::int64_t, std::vector<Json>> lessonsBySection;
};

// What the application's lesson parser takes from a body: the plan heading, the items of each
// numbered list, and one term per other top-level paragraph.
struct ReadBody {
    std::string heading;
    // One inner vector per list, so the outer size tells how many lists the plan has.
    std::vector<std::vector<std::string>> planRuns;
    std::vector<std::string> terms;
    // Paragraphs that are neither a heading nor a term; the lesson test expects none.
    std::vector<std::string> otherParagraphs;
};

ReadBody Read(const std::string& body) {
    ReadBody read;
    // The back reference pairs each closing tag with its opening one, and the lazy group stops at
    // the first such tag. The dot doesn't match a line break, so a block must stand on one line to
    // be found.
    static const std::regex block("<(p|ol|h3)>(.*?)</\\1>");
    static const std::regex item("<li>(.*?)</li>");
    // A term is a bold name, a space, a dash typed directly or as a character reference, another
    // space, and text with no further tags. "<strong>Пульс</strong> — удары" gives "Пульс".
    static const std::regex term("^<strong>([^<]+)</strong> (—|&#8212;) [^<]+$");
    // An h3 block is matched as a whole but no branch below uses it, so its text is dropped rather
    // than reported as a stray paragraph.
    for (auto it = std::sregex_iterator(body.begin(), body.end(), block);
         it != std::sregex_iterator(); ++it) {
        std::string tag = (*it)[1];
        std::string inner = (*it)[2];
        if (tag == "ol") {
            // Added before the items are read, so that even an empty list counts as a run.
            read.planRuns.emplace_back();
            for (auto li = std::sregex_iterator(inner.begin(), inner.end(), item);
                 li != std::sregex_iterator(); ++li) {
                read.planRuns.back().push_back((*li)[1]);
            }
        } else if (tag == "p" && (inner == "План урока:" || inner == "План:")) {
            // `match` holds iterators into `inner`, which is why the paragraph is a named string
            // and the term is copied out at once.
            read.heading = inner;
        } else if (std::smatch match; tag == "p" && std::regex_match(inner, match, term)) {
            read.terms.push_back(match[1]);
        } else if (tag == "p") {
            read.otherParagraphs.push_back(inner);
        }
    }
    return read;
}

// Limits are checked on each lesson, while the flags and sets gather features over all of them: a
// feature is required somewhere in the course, not in each lesson.
TEST_F(SeededContentTest, LessonBodiesReadAsRealLessons) {
    std::set<std::string> headings;
    bool twoRuns = false;
    bool entities = false;
    bool longPlanTenTerms = false;
    bool strongInPlan = false;
    std::set<double> prices;
    int lessonCount = 0;
    for (const auto& [sectionId, lessons] : lessonsBySection) {
        for (const Json& lesson : lessons) {
            SCOPED_TRACE(lesson["title"].get<std::string>());
            ++lessonCount;
            prices.insert(lesson["price"].get<double>());
            std::string body = lesson["body"];
            ReadBody read = Read(body);
            headings.insert(read.heading);
            EXPECT_FALSE(read.heading.empty());
            // Counted over all lists of the plan, so runs of two and three items make five.
            std::size_t items = 0;
            for (const auto& run : read.planRuns) {
                items += run.size();
                for (const std::string& text : run) {
                    strongInPlan = strongInPlan || text.find("<strong>") != std::string::npos;
                }
            }
            EXPECT_GE(items, 3u);
            EXPECT_LE(items, 6u);
            EXPECT_GE(read.terms.size(), 4u);
            EXPECT_LE(read.terms.size(), 12u);
            // The streamed message is evaluated only when the check fails, and then element 0
            // exists.
            EXPECT_TRUE(read.otherParagraphs.empty()) << read.otherParagraphs[0];
            twoRuns = twoRuns || read.planRuns.size() == 2;
            // The three references must occur together in one body; spread over several lessons
            // they don't count.
            entities = entities || (body.find("&nbsp;") != std::string::npos &&
                                    body.find("&laquo;") != std::string::npos &&
                                    body.find("&#8212;") != std::string::npos);
            // size() counts bytes, and a Cyrillic letter takes two, so 150 is passed at about 76
            // letters.
            longPlanTenTerms = longPlanTenTerms || (read.terms.size() == 10 && items == 6 &&
                                                    read.planRuns[0][1].size() > 150);
            EXPECT_FALSE(lesson["description"].get<std::string>().empty());
            // rfind with position 0 tests for a prefix: it can match only at the very start.
            EXPECT_EQ(lesson["logo"]["path"].get<std::string>().rfind(baseUrl, 0), 0u);
        }
    }
    // Compared as whole sets, so an unexpected heading fails just as a missing one does.
    EXPECT_EQ(headings, (std::set<std::string>{"План урока:", "План:"}));
    EXPECT_TRUE(twoRuns) << "a lesson whose plan has two numbered lists";
    EXPECT_TRUE(entities) << "a lesson written with character references";
    EXPECT_TRUE(longPlanTenTerms) << "a lesson with a long plan and ten terms";
    EXPECT_TRUE(strongInPlan);
    EXPECT_GE(lessonCount, 25);
    EXPECT_EQ(prices, (std::set<double>{0, 50, 100, 150}));
}

TEST_F(SeededContentTest, GamesKeepTheirLimitsAndTheFirstSectionOffersBothKinds) {
    const int maxLevelCount = MaxLevelCount();
    // With a limit of 0 no game would count as too short, and the checks below would lose their
    // meaning.
    ASSERT_GT(maxLevelCount, 0);
    const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> uuids;
    std::set<std::string> pictures;
    int gamesWithTooFewLevels = 0;
    // The sections were requested in positionIndex order, so this is the one shown first.
    const std::int64_t firstSection = sections[0]["id"];
    for (const auto& [sectionId, lessons] : lessonsBySection) {
        for (const Json& lesson : lessons) {
            SCOPED_TRACE(lesson["title"].get<std::string>());
            std::set<std::string> playableKinds;
            ASSERT_GE(lesson["games"].size(), 1u);
            for (const Json& game : lesson["games"]) {
                std::string id = game["uuid"];
                EXPECT_TRUE(std::regex_match(id, uuid)) << id;
                // The set spans all lessons, so a uuid repeated in another lesson is caught too.
                EXPECT_TRUE(uuids.insert(id).second) << "uuids are unique";
                EXPECT_GT(game["answerTimeInSeconds"].get<int>(), 0);
                // A game short of levels is only counted, not taken as playable: if the limit were
                // 5, a game of 4 levels would not help its lesson to offer that kind.
                if (game["levels"].size() < static_cast<std::size_t>(maxLevelCount)) {
                    ++gamesWithTooFewLevels;
                } else {
                    playableKinds.insert(game["gameType"]);
                }
                for (const Json& level : game["levels"]) {
                    EXPECT_FALSE(level["goal"].get<std::string>().empty());
                    if (game["gameType"] == "QUIZ") {
                        EXPECT_GE(level["correctAnswers"].size(), 1u);
                        EXPECT_EQ(level["correctAnswers"].size() + level["wrongAnswers"].size(),
                                  4u);
                        for (const char* list : {"correctAnswers", "wrongAnswers"}) {
                            for (const Json& answer : level[list]) {
                                pictures.insert(answer["image"]["path"]);
                            }
                        }
                    } else {
                        EXPECT_EQ(game["gameType"], "BALDA");
                        ExpectWordLevelFits(level["answers"].get<std::vector<std::string>>());
                    }
                }
            }
            if (sectionId == firstSection) {
                // Applies to each lesson of the first section separately, not to the section as a
                // whole.
                EXPECT_EQ(playableKinds, (std::set<std::string>{"BALDA", "QUIZ"}));
            }
        }
    }
    EXPECT_EQ(gamesWithTooFewLevels, 1) << "one game the application hides";
    EXPECT_GT(pictures.size(), 10u);
    for (const std::string& picture : pictures) {
        // Checked before the cut below, which removes baseUrl by its length to leave the path that
        // the client needs.
        ASSERT_EQ(picture.rfind(baseUrl, 0), 0u) << picture;
        auto served = Client().Get(picture.substr(baseUrl.size()).c_str());
        ASSERT_TRUE(served);
        EXPECT_EQ(served->status, 200) << picture;
        EXPECT_EQ(served->get_header_value("Content-Type"), "image/svg+xml");
    }
}

TEST_F(SeededContentTest, EverySectionAndEveryLessonOfTheFirstHasAVideo) {
    const std::string video = baseUrl + ContentBuilder::kDemoVideoPath;
    for (const Json& section : sections) {
        EXPECT_EQ(section["videoLink"], video) << section["title"];
    }
    // Only the first section's lessons are held to this; elsewhere a lesson may lack the video.
    for (const Json& lesson : lessonsBySection[sections[0]["id"]]) {
        EXPECT_EQ(lesson["videoLink"], video) << lesson["title"];
    }
}

TEST(SeedingTest, SeedsAnEmptyFolderOnlyOnce) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/medlearn-seed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ServerOptions options;
    options.dataDir = pattern;
    options.seed = true;
    options.makeDemoVideo = false;
    options.fastPasswordHashing = true;
    std::string firstToken;
    {
        // The inner block destroys the server before the test opens its database directly.
        Server server(options);
        ASSERT_TRUE(server.Start());
        httplib::Client client("127.0.0.1", server.Port());
        auto result = client.Post("/api/v1/organizations", "", "application/json");
        ASSERT_TRUE(result);
    }
    auto database = Database::Open(options.dataDir / "medlearn.db");
    ASSERT_TRUE(database);
    // An odd amount that serves as a marker: seeding again would replace it or add a second row.
    database->Exec("UPDATE profiles SET balance = 4321 WHERE phone_number = '+79990000001'");
    {
        Server server(options);
        ASSERT_TRUE(server.Start());
    }
    // COUNT(*) without GROUP BY gives one row even if no profile matches, so Step succeeds either
    // way and the count of 1 rules out both a missing and a doubled profile.
    Statement balance =
        database->Prepare("SELECT balance, COUNT(*) FROM profiles WHERE phone_number = ?");
    balance.Bind(ContentBuilder::kActivePhone);
    ASSERT_TRUE(balance.Step());
    EXPECT_EQ(balance.Real(0), 4321) << "a second start keeps the database";
    EXPECT_EQ(balance.Int(1), 1);
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
