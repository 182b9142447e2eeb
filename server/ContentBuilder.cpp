/*
 * Fills a database with the course, organizations, promo codes and demo accounts, and writes the
 * pictures they refer to into the media folder. Seed runs the steps in one transaction, so the
 * rows appear together or not at all; the files lie outside it. Rows store a path beginning with
 * "/media/", and the same path without that prefix is where the file goes under mediaDir. Ids,
 * game uuids and the choice of pictures are computed from positions and texts, so seeding the same
 * content again gives the same values, while upload names and a generated password are random.
 */
#include "ContentBuilder.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "CourseContent.h"
#include "Crypto.h"
#include "JsonText.h"
#include "MediaGenerator.h"
#include "Profiles.h"
#include "TimeText.h"

namespace {

// Works byte by byte. That is sound for UTF-8, since the bytes of a multi-byte character are never
// equal to the ASCII signs tested here.
std::string HtmlText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (text.compare(i, 3, " \xC2\xB0") == 0) {  // keep a number with its degree sign
            // Only the space is replaced; the two bytes of the degree sign are copied in the next
            // rounds, so "37 °C" becomes "37&nbsp;°C".
            out += "&nbsp;";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The way some editors write Russian text: a one-letter word bound to the next by a
// non-breaking space, guillemets as references.
std::string WithEntities(std::string html) {
    // The trailing space is one byte, so cutting the last byte off leaves the word whole: " в "
    // becomes " в&nbsp;". A space is needed on both sides, so the same letter at the very start of
    // a text is not matched.
    for (const char* word : {" в ", " и ", " с ", " к ", " о ", " у "}) {
        std::string from = word;
        std::string to = from.substr(0, from.size() - 1) + "&nbsp;";
        for (auto at = html.find(from); at != std::string::npos; at = html.find(from, at)) {
            html.replace(at, from.size(), to);
            at += to.size();
        }
    }
    for (auto [from, to] : {std::pair{"«", "&laquo;"}, std::pair{"»", "&raquo;"}}) {
        // The search resumes at the replacement itself; this ends because the entity does not
        // contain the character being looked for.
        for (auto at = html.find(from); at != std::string::npos; at = html.find(from, at)) {
            html.replace(at, std::string(from).size(), to);
        }
    }
    return html;
}

// Stable small numbers from a text, to pick pictures.
unsigned Hash(const std::string& text) {
    // This is 32-bit FNV-1a. Unsigned overflow wraps by definition, and the cast to unsigned char
    // gives Cyrillic bytes the same value whether plain char is signed or not, so a text keeps its
    // number on every platform.
    unsigned hash = 2166136261u;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// Picks a picture by the hash of the answer's text, so the same text gets the same picture
// wherever it occurs, and different texts may share one. The number encodes palette * kGlyphCount
// + glyph, which SeedCatalogue also uses to name the files; the remainder gives back the glyph and
// the quotient the palette. The picture is generated here only to learn its size.
Json AnswerJson(const std::string& value) {
    unsigned hash = Hash(value);
    int number =
        static_cast<int>(hash % (MediaGenerator::kGlyphCount * MediaGenerator::kPaletteCount));
    std::string name = std::to_string(number) + ".svg";
    Json image = Json::object();
    image["id"] = 7000 + number;
    image["path"] = "/media/answers/" + name;
    image["metaName"] = name;
    image["metaExtension"] = "svg";
    image["metaSize"] =
        static_cast<int>(MediaGenerator::Picture(number % MediaGenerator::kGlyphCount,
                                                 number / MediaGenerator::kGlyphCount)
                             .size());
    image["createDate"] = "2024-01-15T09:00:00Z";
    Json answer = Json::object();
    answer["value"] = value;
    answer["image"] = image;
    return answer;
}

}  // namespace

// In the initializers dataDir means the parameter. It is copied, not moved, because mediaDir is
// still built from it.
ContentBuilder::ContentBuilder(Database& db, const ServerOptions& options,
                               std::filesystem::path dataDir)
    : db(db), options(options), dataDir(dataDir), mediaDir(dataDir / "media") {}

// Derives the uuid from the lesson id and the game's number, counted from 1, by an unkeyed 16-byte
// hash: game 1 of lesson 301 hashes "medlearn-game-301-1". Changing this text or the numbering
// changes the uuids, and rows of finished games stored under the old ones would no longer match.
std::string ContentBuilder::GameUuid(std::int64_t lessonId, int gameNumber) {
    std::string seed =
        "medlearn-game-" + std::to_string(lessonId) + "-" + std::to_string(gameNumber);
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(seed.data()),
                       seed.size(), nullptr, 0);
    // The upper half of byte 6 becomes 4, so 0xA7 turns into 0x47, and the top two bits of byte 8
    // become 10, so 0xF1 turns into 0xB1.
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x40);  // version 4 layout
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string uuid;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            uuid.push_back('-');
        }
        uuid.push_back(hex[digest[i] >> 4]);
        uuid.push_back(hex[digest[i] & 0x0F]);
    }
    return uuid;
}

// Puts together the HTML of a lesson: a heading, one numbered list per run of the plan, then a
// paragraph per term. The index only varies the wording and the number of items, so the lessons do
// not all look alike.
std::string ContentBuilder::LessonBody(const CourseContent::Lesson& lesson, std::size_t index) {
    // Escaping has to come first. The other way round, the ampersand of each entity that
    // WithEntities inserts would be escaped itself and shown as text.
    auto text = [&](const std::string& plain) {
        return lesson.withEntities ? WithEntities(HtmlText(plain)) : HtmlText(plain);
    };
    std::vector<std::vector<std::string>> plan = lesson.plan;
    // Used when the lesson brings no plan of its own. Index 0 takes one term and has three items;
    // index 3 takes four and has six, or fewer if the lesson has fewer terms.
    if (plan.empty()) {
        // Three to six items: what the lesson is about, some of its terms, the games.
        std::size_t terms = std::min<std::size_t>(1 + index % 4, lesson.terms.size());
        std::vector<std::string> items;
        items.push_back(index % 2 == 0 ? "<strong>" + text(lesson.title) + "</strong>: о чём урок"
                                       : "О чём урок &laquo;" + text(lesson.title) + "&raquo;");
        for (std::size_t i = 0; i < terms; ++i) {
            items.push_back("Понятие &laquo;" + text(lesson.terms[i].term) + "&raquo;");
        }
        items.push_back("Проверьте себя: <strong>мини-игры</strong> урока");
        plan.push_back(items);
    }
    // Both headings the application takes for the plan's, in turn.
    std::string body = index % 2 == 0 ? "<p>План урока:</p>\n" : "<p>План:</p>\n";
    // Each run becomes a separate list, and from the second on a heading stands between them, so a
    // plan may be split over several lists.
    for (std::size_t run = 0; run < plan.size(); ++run) {
        if (run > 0) {
            body += "<h3>Продолжение</h3>\n";
        }
        body += "<ol>";
        for (const std::string& item : plan[run]) {
            // Items are inserted without escaping because they may hold markup, as the ones built
            // above do. Plain text must go through text() before it becomes an item.
            body += "<li>" + item + "</li>";
        }
        body += "</ol>\n";
    }
    const std::string dash = lesson.withEntities ? " &#8212; " : " — ";
    for (const CourseContent::Term& term : lesson.terms) {
        body += "<p><strong>" + text(term.term) + "</strong>" + dash + text(term.explanation) +
                "</p>\n";
    }
    return body;
}

// The chain stops at the first step that fails. Organizations come before accounts, which refer to
// their ids, and the "seeded" mark is set within the same transaction, so it is never present
// without the content. Pictures already written stay on disk after a rollback.
bool ContentBuilder::Seed() {
    bool ok = db.Exec("BEGIN") && SeedCatalogue() && SeedOrganizations() && SeedAccounts() &&
              db.SetMeta("seeded", TimeText::NowIso()) && db.Exec("COMMIT");
    if (!ok) {
        db.Exec("ROLLBACK");
        std::cerr << "content: seeding failed\n";
    }
    return ok;
}

// Walks the sections and their lessons, writes each one's logo and row, and builds the games as
// JSON along the way. Any failed insert returns false, and Seed then rolls back. Positions go up
// in tens: 10, 20, 30.
bool ContentBuilder::SeedCatalogue() {
    const auto& sections = CourseContent::Sections();
    // Ids deliberately out of catalogue order: clients must sort by positionIndex.
    const std::int64_t sectionIds[] = {3, 1, 4, 2};
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const CourseContent::Section& section = sections[s];
        // The first four sections get 3, 1, 4 and 2, the next four 13, 11, 14 and 12, so ids stay
        // unique for any number of sections.
        std::int64_t sectionId = sectionIds[s % 4] + static_cast<std::int64_t>(s / 4) * 10;
        std::string logo = "/media/sections/" + std::to_string(sectionId) + ".svg";
        // substr(7) drops "/media/", so "/media/sections/3.svg" goes to "sections/3.svg" under
        // mediaDir. Had the leading slash remained, the path operator would have discarded
        // mediaDir and used the absolute path.
        MediaGenerator::Write(
            mediaDir / logo.substr(7),
            MediaGenerator::Picture(static_cast<int>(s) * 3 + 1, static_cast<int>(s)));
        bool ok = db.Prepare(
                        "INSERT INTO sections(id, title, video_link, position_index, "
                        "logo_path) VALUES(?, ?, ?, ?, ?)")
                      .Bind(sectionId, section.title, section.withVideo ? kDemoVideoPath : "",
                            static_cast<std::int64_t>((s + 1) * 10), logo)
                      .Run();
        if (!ok) {
            return false;
        }
        // Written last to first, so the storage order is not the catalogue order either.
        for (std::size_t i = section.lessons.size(); i-- > 0;) {
            const CourseContent::Lesson& lesson = section.lessons[i];
            // The first lesson of section 3 gets 301. The ids stay unique as long as a section has
            // no more than 100 lessons.
            std::int64_t lessonId = sectionId * 100 + static_cast<std::int64_t>(i) + 1;
            static const double kPrices[] = {50, 100, 150, 0};
            // The first three lessons of a section are free, then the prices repeat: index 3 costs
            // 50, 4 costs 100, 5 costs 150, 6 is free and 7 costs 50 again. The test for i < 3
            // also keeps the unsigned subtraction from wrapping.
            double price = i < 3 ? 0 : kPrices[(i - 3) % 4];
            // The first section's lessons each have both kinds of game; the first lesson also
            // a word grid with too few levels, which the application does not offer.
            struct GameKind {
                const char* type;
                bool tooFewLevels = false;
            };
            std::vector<GameKind> kinds;
            if (s == 0) {
                kinds = {{"BALDA"}, {"QUIZ"}};
                if (i == 0) {
                    kinds.insert(kinds.begin() + 1, GameKind{"BALDA", true});
                }
            } else {
                switch (i % 3) {
                    case 0:
                        kinds = {{"BALDA"}};
                        break;
                    case 1:
                        kinds = {{"QUIZ"}};
                        break;
                    default:
                        kinds = {{"BALDA"}, {"QUIZ"}};
                        break;
                }
                // Every fifth lesson gets one more game, of the other kind than its last one.
                // Index 4 has a QUIZ and gains a BALDA; index 14 has BALDA and QUIZ and gains a
                // second BALDA.
                if (i % 5 == 4) {
                    kinds.push_back({std::string(kinds.back().type) == "QUIZ" ? "BALDA" : "QUIZ"});
                }
            }
            Json games = Json::array();
            for (std::size_t g = 0; g < kinds.size(); ++g) {
                Json game = Json::object();
                // The number is the place in kinds, so putting a kind in the middle of the list
                // changes the uuids of the games after it.
                std::string uuid = GameUuid(lessonId, static_cast<int>(g) + 1);
                bool word = std::string(kinds[g].type) == "BALDA";
                game["gameType"] = kinds[g].type;
                game["answerTimeInSeconds"] = word ? 120 : 60;
                game["uuid"] = uuid;
                Json levels = Json::array();
                std::size_t pool = word ? section.wordLevels.size() : section.quizLevels.size();
                // An ordinary game has 6 to 8 levels, but no more than the pool holds, so it does
                // not repeat a level.
                std::size_t count = kinds[g].tooFewLevels
                                        ? kTooFewLevels
                                        : std::min<std::size_t>(pool, 6 + (i + g) % 3);
                for (std::size_t k = 0; k < count; ++k) {
                    // Each game starts at another place in the pool and wraps round. With a pool
                    // of 10, lesson index 4 and game index 1, there are 6 + 5 % 3 = 8 levels, at
                    // 6, 7, 8, 9, 0, 1, 2, 3.
                    std::size_t index = (i + g * 2 + k) % pool;
                    Json level = Json::object();
                    // Both kinds write the same keys, so a reader finds one shape: a word level
                    // keeps its words in "answers" and leaves the other two arrays empty, a quiz
                    // level does the opposite.
                    if (word) {
                        const auto& source = section.wordLevels[index];
                        level["goal"] = source.goal;
                        level["question"] = "";
                        level["correctAnswers"] = Json::array();
                        level["wrongAnswers"] = Json::array();
                        level["answers"] = source.words;
                    } else {
                        const auto& source = section.quizLevels[index];
                        level["goal"] = source.goal;
                        level["question"] = source.goal;
                        Json correct = Json::array();
                        Json wrong = Json::array();
                        for (const auto& value : source.correct) {
                            correct.push_back(AnswerJson(value));
                        }
                        for (const auto& value : source.wrong) {
                            wrong.push_back(AnswerJson(value));
                        }
                        level["correctAnswers"] = correct;
                        level["wrongAnswers"] = wrong;
                        level["answers"] = Json::array();
                    }
                    levels.push_back(level);
                }
                game["levels"] = levels;
                games.push_back(game);
                // The uuid is kept twice: in the lesson's JSON, which the client receives, and in
                // this table, by which the server finds the games of a lesson. Both must come from
                // the same value, or the client would report games the server does not know.
                if (!db.Prepare("INSERT INTO games(uuid, lesson_id) VALUES(?, ?)")
                         .Bind(uuid, lessonId)
                         .Run()) {
                    return false;
                }
            }
            std::string lessonLogo = "/media/lessons/" + std::to_string(lessonId) + ".svg";
            MediaGenerator::Write(
                mediaDir / lessonLogo.substr(7),
                MediaGenerator::Picture(static_cast<int>(i), static_cast<int>(s + i / 8)));
            // An empty video path means the lesson has none. All lessons of the first section have
            // one, and elsewhere those at index 3, 7, 11 and so on go without.
            ok = db.Prepare(
                       "INSERT INTO lessons(id, section_id, title, body, description, "
                       "video_link, position_index, price, logo_path, games) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .Bind(lessonId, sectionId, lesson.title, LessonBody(lesson, i),
                           lesson.description, s == 0 || i % 4 != 3 ? kDemoVideoPath : "",
                           static_cast<std::int64_t>((i + 1) * 10), price, lessonLogo,
                           JsonText::Dump(games))
                     .Run();
            if (!ok) {
                return false;
            }
        }
    }
    // Every combination is written, so whatever number AnswerJson picks has its file. The formula
    // here has to match the one it takes apart.
    for (int glyph = 0; glyph < MediaGenerator::kGlyphCount; ++glyph) {
        for (int palette = 0; palette < MediaGenerator::kPaletteCount; ++palette) {
            int number = palette * MediaGenerator::kGlyphCount + glyph;
            MediaGenerator::Write(mediaDir / "answers" / (std::to_string(number) + ".svg"),
                                  MediaGenerator::Picture(glyph, palette));
        }
    }
    struct BundleRow {
        std::int64_t id;
        double price;
        std::int64_t coins;
    };
    // The ids do not follow the prices: sorted by price, as the catalogue lists them, bundle 4 at
    // 149.5 comes second. That price also shows that prices need not be whole numbers.
    for (const BundleRow& bundle : {BundleRow{1, 99, 100}, BundleRow{2, 449, 500},
                                    BundleRow{3, 990, 1200}, BundleRow{4, 149.5, 150}}) {
        if (!db.Prepare("INSERT INTO bundles(id, price, coin_count) VALUES(?, ?, ?)")
                 .Bind(bundle.id, bundle.price, bundle.coins)
                 .Run()) {
            return false;
        }
    }
    return true;
}

// Inserts the organizations with their invite codes and bonuses, then the promo codes. A failed
// insert ends it with false.
bool ContentBuilder::SeedOrganizations() {
    struct OrganizationRow {
        std::int64_t id;
        const char* type;
        const char* title;
        const char* code;
        std::int64_t bonus;
        const char* email;
        const char* phone;
        const char* specialization;
    };
    // These ids are larger than 2147483647 and do not fit a signed 32-bit integer, so they need 64
    // bits wherever they are held. SeedAccounts repeats some of the ids and titles, which have to
    // be kept the same in both places.
    const OrganizationRow rows[] = {
        {3000000001, "ORGANIZATION", "Аптека Здоровье", "ZDOROVIE", 150, "info@zdorovie.example",
         "+74950000001", "Фармацевт"},
        {3000000002, "ORGANIZATION", "Городская больница №1", "GB1", 100, "office@gb1.example",
         "+74950000002", "Врач"},
        {3000000003, "ORGANIZATION", "Медицинский колледж №3", "MEDCOL3", 50,
         "college@med3.example", "+74950000003", "Студент"},
        {3000000004, "ORGANIZATION", "Станция скорой помощи", "SKORAYA", 100,
         "help@skoraya.example", "+74950000004", "Фельдшер"},
        {3000000005, "ORGANIZATION", "Аптечная сеть «Здоровье плюс»", "ZDOROVIEPLUS", 75,
         "net@zplus.example", "+74950000005", "Провизор"},
        {3000000006, "ADVERT", "Партнёрская акция «Весна»", "VESNA", 30, "promo@vesna.example",
         "+74950000006", ""},
    };
    int picture = 0;
    for (const OrganizationRow& row : rows) {
        std::string logo = "/media/organizations/" + std::to_string(row.id) + ".svg";
        MediaGenerator::Write(mediaDir / logo.substr(7),
                              MediaGenerator::Picture(picture + 1, picture + 2));
        ++picture;
        if (!db.Prepare("INSERT INTO organizations(id, type, title, invite_code, invite_bonus, "
                        "email, phone, default_specialization, logo_path) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .Bind(row.id, row.type, row.title, row.code, row.bonus, row.email, row.phone,
                       row.specialization, logo)
                 .Run()) {
            return false;
        }
    }
    struct PromoRow {
        const char* code;
        std::int64_t coins;
    };
    for (const PromoRow& promo :
         {PromoRow{"WELCOME100", 100}, PromoRow{"MEDSTART", 50}, PromoRow{"BONUS500", 500}}) {
        if (!db.Prepare("INSERT INTO promo_codes(code, coins) VALUES(?, ?)")
                 .Bind(promo.code, promo.coins)
                 .Run()) {
            return false;
        }
    }
    return true;
}

// A variable that is set but empty counts as not set. A password found in the file is returned as
// it is, so later calls with the same data folder give the same one.
std::string ContentBuilder::DemoPassword() {
    // The demo account's password is a setting: from the environment, else from the data
    // folder, made up there on first use.
    if (const char* fromEnvironment = std::getenv("MEDLEARN_DEMO_PASSWORD");
        fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        return fromEnvironment;
    }
    std::filesystem::path file = dataDir / "demo-password";
    std::ifstream in(file);
    std::string password;
    // getline leaves out the line break, so the password is the bare first line. An empty first
    // line counts as no password, and the file is then written anew.
    if (in && std::getline(in, password) && !password.empty()) {
        return password;
    }
    // The alphabet has no l, o, 0 or 1, which are easily mistaken for one another when the
    // password is typed from the file.
    password = Crypto::RandomString(12, "abcdefghijkmnpqrstuvwxyz23456789");
    // open() is used because a stream cannot set permissions: 0600 lets only the owner read and
    // write the file, and it applies when the file is created, not to one that exists.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        std::string line = password + "\n";
        // A write may store fewer bytes than asked without reporting an error, so the count is
        // compared with the whole length.
        if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            std::cerr << "content: cannot write " << file << "\n";
        }
        close(fd);
        std::cerr << "content: the demo account's password is in " << file << "\n";
    }
    return password;
}

// Inserts the accounts in the order of the table and, where a row asks for it, a document with its
// upload and attachment rows. An organization id of 0 with an empty title marks an account without
// an organization.
bool ContentBuilder::SeedAccounts() {
    struct AccountRow {
        const char* phone;
        const char* email;
        const char* fullName;
        const char* specialization;
        const char* status;
        double balance;
        std::int64_t organizationId;
        const char* organizationTitle;
        bool withDocument;
    };
    const AccountRow rows[] = {
        {kActivePhone, "", "Анна Петрова", "Фармацевт", "ACTIVE", 500, 3000000001,
         "Аптека Здоровье", true},
        {kPendingPhone, "", "Иван Смирнов", "Студент", "PENDING_USER_CORRECTIONS", 30, 0, "",
         false},
        {kDemoPhone, kDemoEmail, "Мария Иванова", "Врач", "ACTIVE", 1000, 3000000002,
         "Городская больница №1", true},
    };
    // Both counters start at the constants of Profiles and go up by one per row used, so
    // reordering the table changes which account gets which id.
    std::int64_t nextUpload = Profiles::kFirstUploadId;
    std::int64_t nextProfile = Profiles::kFirstProfileId;
    for (const AccountRow& row : rows) {
        std::string passwordHash;
        // Only an account with an e-mail gets a password hash; for the others the column stays an
        // empty string.
        if (row.email[0] != '\0') {
            auto hash = Crypto::HashPassword(DemoPassword(), options.fastPasswordHashing);
            if (!hash) {
                return false;
            }
            passwordHash = *hash;
        }
        std::int64_t id = nextProfile++;
        std::int64_t billingAccountId = Profiles::BillingAccountFor(id);
        // Without an e-mail the login is the phone number minus its first character, the plus:
        // "+7999..." becomes "7999...".
        std::string login = row.email[0] != '\0' ? row.email : std::string(row.phone).substr(1);
        if (!db.Prepare("INSERT INTO profiles(id, login, email, phone_number, password_hash, "
                        "full_name, specialization, status, balance, billing_account_id, "
                        "organization_id, entry_organization_id, organization_title) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .Bind(id, login, row.email, row.phone, passwordHash, row.fullName,
                       row.specialization, row.status, row.balance, billingAccountId,
                       row.organizationId, row.organizationId, row.organizationTitle)
                 .Run()) {
            return false;
        }
        if (row.withDocument) {
            // The file on disk gets a random name, while the name shown to the user,
            // "document.svg", is kept in meta_name. This way several uploads can share a visible
            // name without overwriting each other.
            std::string fileName = Crypto::RandomHex(16) + ".svg";
            std::string document = MediaGenerator::Document();
            MediaGenerator::Write(mediaDir / "uploads" / fileName, document);
            std::int64_t uploadId = nextUpload++;
            // The upload goes in first and the attachment refers to its id; if the first insert
            // fails, the second is not tried.
            if (!db.Prepare("INSERT INTO uploads(id, owner_id, file_name, meta_name, "
                            "meta_extension, meta_size, content_type, create_date) "
                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                     .Bind(uploadId, id, fileName, "document.svg", "svg",
                           static_cast<std::int64_t>(document.size()), "image/svg+xml",
                           "2024-02-01T08:30:00Z")
                     .Run() ||
                !db.Prepare("INSERT INTO attachments(profile_id, upload_id, position) "
                            "VALUES(?, ?, 1)")
                     .Bind(id, uploadId)
                     .Run()) {
                return false;
            }
        }
    }
    return true;
}
