/*
 * Answers catalogue requests from the database and lets a profile spend coins on lessons and
 * hints. AvailableLessons works out on demand, from prices and purchases, what is open to a user;
 * progress and purchases rely on that list and not on what the client claims. Media paths are
 * stored without a host and get the request's base URL only while an answer is built. Writes that
 * span several rows run between BEGIN and COMMIT, and saving progress or buying a lesson answers
 * with Progress read afresh, so the client sees what was stored.
 */
#include "Catalogue.h"

#include <algorithm>

#include "ErrorBody.h"

namespace {

ErrorBody InsufficientFunds() {
    return ErrorBody{400,       "Not enough coins: insufficient funds on balance!",
                     "billing", "insufficientfunds",
                     "",        {}};
}

ErrorBody LessonNotFound() {
    return ErrorBody{404, "Lesson not found", "lesson", "lessonnotfound", "", {}};
}

// Text that is not a number and negative numbers both give nullopt, so callers have a single
// failure to handle. Zero passes and simply finds no row if there is none with that id.
std::optional<std::int64_t> ParseId(const std::string& text) {
    auto id = JsonText::ParseInt64(text);
    if (!id || *id < 0) {
        return std::nullopt;
    }
    return id;
}

}  // namespace

Catalogue::Catalogue(Database& db, Profiles& profiles, const MediaFiles& media,
                     const ServerOptions& options)
    : db(db), profiles(profiles), media(media), options(options) {}

// Missing parameters keep the defaults of Page, while a present but bad one makes the whole result
// nullopt, which callers answer with 400. Pages count from 0.
std::optional<Catalogue::Page> Catalogue::ReadPage(const httplib::Request& request) {
    Page page;
    if (request.has_param("page")) {
        auto number = JsonText::ParseInt64(request.get_param_value("page"));
        // The bounds are checked on the 64-bit value, so the narrowing to int below cannot lose
        // anything.
        if (!number || *number < 0 || *number > 1000000) {
            return std::nullopt;
        }
        page.number = static_cast<int>(*number);
    }
    if (request.has_param("size")) {
        auto size = JsonText::ParseInt64(request.get_param_value("size"));
        if (!size || *size < 1 || *size > 100) {
            return std::nullopt;
        }
        page.size = static_cast<int>(*size);
    }
    // Only this exact text reverses the order; another sort value, or none, means ascending and is
    // not an error.
    page.descending = request.get_param_value("sort") == "positionIndex,desc";
    return page;
}

Reply Catalogue::Sections(const Call& call) {
    auto page = ReadPage(call.request);
    if (!page) {
        return ErrorBody{400, "Bad page or size", "section", "badpage", "", {}}.ToReply(
            call.request.path);
    }
    // The following section is the next one in catalogue order.
    std::vector<std::int64_t> order;
    // The complete order is read apart from the page query because the following section may lie
    // on another page, and because it must stay the same when the page is sorted descending.
    Statement all = db.Prepare("SELECT id FROM sections ORDER BY position_index, id");
    while (all.Step()) {
        order.push_back(all.Int(0));
    }
    // The id breaks ties between equal positions and turns round together with them. Without it
    // rows of equal position could come in a different order per query, and a section could be
    // repeated or skipped between pages.
    Statement query = db.Prepare(
        std::string("SELECT id, title, video_link, position_index, logo_path, "
                    "(SELECT COUNT(*) FROM lessons WHERE lessons.section_id = sections.id) "
                    "FROM sections ORDER BY position_index ") +
        (page->descending ? "DESC, id DESC" : "ASC, id ASC") + " LIMIT ? OFFSET ?");
    // Page 2 of size 20 skips 40 rows. The cast makes the product 64-bit.
    query.Bind(page->size, static_cast<std::int64_t>(page->number) * page->size);
    Json list = Json::array();
    while (query.Step()) {
        std::int64_t id = query.Int(0);
        auto at = std::find(order.begin(), order.end(), id);
        Json section = Json::object();
        section["id"] = id;
        section["title"] = query.Text(1);
        std::string video = query.Text(2);
        section["videoLink"] = video.empty() ? video : call.baseUrl + video;
        section["positionIndex"] = query.Int(3);
        // With the order 3, 1, 4, 2, section 1 gets 4 and the last one, section 2, gets 0. Zero
        // also covers a section that is not in the list.
        section["nextSectionId"] = at != order.end() && at + 1 != order.end() ? *(at + 1) : 0;
        section["lessonCount"] = query.Int(5);
        section["logo"] = media.LogoJson(query.Text(4), call.baseUrl);
        list.push_back(section);
    }
    return Reply::WithJson(list);
}

Reply Catalogue::Lessons(const Call& call) {
    auto page = ReadPage(call.request);
    std::optional<std::int64_t> sectionId;
    if (call.request.has_param("sectionId.equals")) {
        sectionId = ParseId(call.request.get_param_value("sectionId.equals"));
        if (!sectionId) {
            // A bad section id is folded into the bad page case, so both leave through the one 400
            // answer below.
            page.reset();
        }
    }
    if (!page) {
        return ErrorBody{400, "Bad page, size or section", "lesson", "badpage", "", {}}.ToReply(
            call.request.path);
    }
    // Without a section the filter still needs to be a valid condition: 0 is bound to both sides,
    // which makes it true for every lesson.
    std::string filter = sectionId ? " WHERE lessons.section_id = ?" : " WHERE ? = ?";
    // The inner SELECT finds the following lesson of the same section by position and then by id,
    // so lessons that share a position still form one chain. It ignores paging and sort direction.
    // The LEFT JOIN keeps a lesson whose section row is absent.
    Statement query = db.Prepare(
        "SELECT lessons.id, lessons.title, body, description, lessons.video_link, "
        "lessons.position_index, section_id, games, lessons.logo_path, price, sections.title, "
        "(SELECT next.id FROM lessons AS next WHERE next.section_id = lessons.section_id AND "
        " (next.position_index > lessons.position_index OR (next.position_index = "
        " lessons.position_index AND next.id > lessons.id)) "
        " ORDER BY next.position_index, next.id LIMIT 1) "
        "FROM lessons LEFT JOIN sections ON sections.id = lessons.section_id" +
        filter + " ORDER BY lessons.position_index " +
        (page->descending ? "DESC, lessons.id DESC" : "ASC, lessons.id ASC") + " LIMIT ? OFFSET ?");
    // The filter's placeholders come before LIMIT and OFFSET in the text, so its values have to be
    // bound first.
    if (sectionId) {
        query.Bind(*sectionId);
    } else {
        query.Bind(0, 0);
    }
    query.Bind(page->size, static_cast<std::int64_t>(page->number) * page->size);
    Json list = Json::array();
    while (query.Step()) {
        Json lesson = Json::object();
        lesson["id"] = query.Int(0);
        lesson["title"] = query.Text(1);
        lesson["body"] = query.Text(2);
        lesson["description"] = query.Text(3);
        std::string video = query.Text(4);
        lesson["videoLink"] = video.empty() ? video : call.baseUrl + video;
        lesson["positionIndex"] = query.Int(5);
        // The last lesson of a section has no follower; the NULL becomes 0, as with nextSectionId.
        lesson["nextLessonId"] = query.IsNull(11) ? 0 : query.Int(11);
        lesson["sectionId"] = query.Int(6);
        // The column holds JSON text. If it cannot be parsed the lesson is still listed, with no
        // games.
        Json games = JsonText::Parse(query.Text(7)).value_or(Json::array());
        AbsolutePaths(games, call.baseUrl);
        lesson["games"] = games;
        lesson["logo"] = media.LogoJson(query.Text(8), call.baseUrl);
        lesson["price"] = query.Real(9);
        lesson["sectionTitle"] = query.Text(10);
        list.push_back(lesson);
    }
    return Reply::WithJson(list);
}

// Walks objects and arrays to any depth and changes the value in place. Only a string under the
// key "path" that starts with a slash is rewritten: "/media/answers/7.svg" gets baseUrl in front,
// while an empty or already absolute one stays as it is, so a second pass changes nothing.
void Catalogue::AbsolutePaths(Json& value, const std::string& baseUrl) {
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (key == "path" && item.is_string()) {
                std::string path = item.get<std::string>();
                if (!path.empty() && path[0] == '/') {
                    item = baseUrl + path;
                }
            } else {
                AbsolutePaths(item, baseUrl);
            }
        }
    } else if (value.is_array()) {
        for (Json& item : value) {
            AbsolutePaths(item, baseUrl);
        }
    }
}

Reply Catalogue::Bundles(const Call&) {
    Statement query =
        db.Prepare("SELECT id, price, coin_count, available FROM bundles ORDER BY price, id");
    Json list = Json::array();
    while (query.Step()) {
        Json bundle = Json::object();
        bundle["id"] = query.Int(0);
        bundle["price"] = query.Real(1);
        bundle["coinCount"] = query.Int(2);
        bundle["available"] = query.Int(3) != 0;
        list.push_back(bundle);
    }
    return Reply::WithJson(list);
}

// The price is looked at on each call, so a lesson whose price drops to 0 opens without a purchase
// row, and one that gains a price closes again for those who never bought it. The order is that of
// the catalogue, which Progress passes on to the client.
std::vector<std::int64_t> Catalogue::AvailableLessons(std::int64_t profileId) {
    // Free lessons are open to everyone; the others once bought.
    Statement query = db.Prepare(
        "SELECT lessons.id FROM lessons LEFT JOIN sections ON sections.id = lessons.section_id "
        "WHERE lessons.price <= 0 OR lessons.id IN "
        "(SELECT lesson_id FROM purchases WHERE profile_id = ?) "
        "ORDER BY sections.position_index, lessons.position_index, lessons.id");
    query.Bind(profileId);
    std::vector<std::int64_t> ids;
    while (query.Step()) {
        ids.push_back(query.Int(0));
    }
    return ids;
}

std::vector<std::string> Catalogue::GamesOf(std::int64_t lessonId) {
    // The rowid follows the order of insertion, so the games come back in the order they were
    // numbered when stored.
    Statement query = db.Prepare("SELECT uuid FROM games WHERE lesson_id = ? ORDER BY rowid");
    query.Bind(lessonId);
    std::vector<std::string> uuids;
    while (query.Step()) {
        uuids.push_back(query.Text(0));
    }
    return uuids;
}

// Builds the record from two sources: the available lists are derived from prices and purchases,
// the finished lists are read back by the position PutProgress gave them. A profile with no rows
// gets empty arrays, not missing keys.
Json Catalogue::Progress(std::int64_t profileId) {
    Json progress = Json::object();
    progress["profileId"] = profileId;
    std::vector<std::int64_t> available = AvailableLessons(profileId);
    progress["availableLessons"] = available;
    Json finishedLessons = Json::array();
    Statement finished = db.Prepare(
        "SELECT lesson_id FROM finished_lessons WHERE profile_id = ? "
        "ORDER BY position, lesson_id");
    finished.Bind(profileId);
    while (finished.Step()) {
        finishedLessons.push_back(finished.Int(0));
    }
    progress["finishedLessons"] = finishedLessons;
    Json games = Json::array();
    for (std::int64_t lessonId : available) {
        for (const std::string& uuid : GamesOf(lessonId)) {
            games.push_back(uuid);
        }
    }
    progress["availableGames"] = games;
    Json finishedGames = Json::array();
    Statement won =
        db.Prepare("SELECT uuid FROM finished_games WHERE profile_id = ? ORDER BY position, uuid");
    won.Bind(profileId);
    while (won.Step()) {
        finishedGames.push_back(won.Text(0));
    }
    progress["finishedGames"] = finishedGames;
    return progress;
}

Reply Catalogue::GetProgress(const Call&, std::int64_t caller) {
    return Reply::WithJson(Progress(caller));
}

namespace {

// The sent entries that are allowed, in the order sent and without repeats, then the stored
// ones the record left out: a stale record never takes back what was finished.
Json Merged(const Json& sent, const Json& allowed, const Json& stored) {
    Json merged = Json::array();
    // Both passes go through the same test, so a stored entry that is no longer allowed is dropped
    // too. Sent [b, x, b] with allowed [a, b, c] and stored [c, b] gives [b, c].
    auto add = [&](const Json& entry) {
        if (std::find(allowed.begin(), allowed.end(), entry) != allowed.end() &&
            std::find(merged.begin(), merged.end(), entry) == merged.end()) {
            merged.push_back(entry);
        }
    };
    // A missing field arrives as null and, like any other non-array, counts as nothing sent; the
    // stored entries then remain.
    if (sent.is_array()) {
        for (const Json& entry : sent) {
            add(entry);
        }
    }
    for (const Json& entry : stored) {
        add(entry);
    }
    return merged;
}

}  // namespace

Reply Catalogue::PutProgress(const Call& call, std::int64_t caller) {
    const std::string& path = call.request.path;
    auto body = JsonText::Parse(call.request.body);
    if (!body || !body->is_object()) {
        return ErrorBody{400, "The body must be a progress record", "progress", "badbody", "", {}}
            .ToReply(path);
    }
    // A record without a readable profileId is accepted; only one that names another profile is
    // refused.
    if (auto profileId = JsonText::Int64(*body, "profileId"); profileId && *profileId != caller) {
        return ErrorBody{400, "profileId does not match the path", "progress", "idmismatch", "", {}}
            .ToReply(path);
    }
    // The finished lists are kept as sent, as far as they name what is open to the user. The
    // open lists belong to the server: a record cannot open a lesson that was not paid for.
    Json current = Progress(caller);
    // The games must be merged before the lessons are completed below, since that step looks for
    // each uuid in this merged list.
    Json games = Merged(body->value("finishedGames", Json()), current["availableGames"],
                        current["finishedGames"]);
    Json lessons = Merged(body->value("finishedLessons", Json()), current["availableLessons"],
                          current["finishedLessons"]);
    // A lesson whose games are all won is finished.
    for (const Json& lessonId : current["availableLessons"]) {
        // all_of is true for an empty list, so without the check for emptiness a lesson with no
        // games would count as finished at once.
        std::vector<std::string> ofLesson = GamesOf(lessonId.get<std::int64_t>());
        bool all = !ofLesson.empty() &&
                   std::all_of(ofLesson.begin(), ofLesson.end(), [&](const std::string& uuid) {
                       return std::find(games.begin(), games.end(), uuid) != games.end();
                   });
        // A lesson completed this way goes to the end of the list, and only if the client did not
        // name it already.
        if (all && std::find(lessons.begin(), lessons.end(), lessonId) == lessons.end()) {
            lessons.push_back(lessonId);
        }
    }
    // The rows are replaced as a whole, with the index in the merged array as the position that
    // keeps the client's order. The transaction prevents an interruption between delete and insert
    // from leaving the user with emptied lists.
    db.Exec("BEGIN");
    db.Prepare("DELETE FROM finished_games WHERE profile_id = ?").Bind(caller).Run();
    db.Prepare("DELETE FROM finished_lessons WHERE profile_id = ?").Bind(caller).Run();
    for (std::size_t i = 0; i < games.size(); ++i) {
        db.Prepare("INSERT INTO finished_games(profile_id, uuid, position) VALUES(?, ?, ?)")
            .Bind(caller, games[i].get<std::string>(), static_cast<std::int64_t>(i))
            .Run();
    }
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        db.Prepare("INSERT INTO finished_lessons(profile_id, lesson_id, position) VALUES(?, ?, ?)")
            .Bind(caller, lessons[i].get<std::int64_t>(), static_cast<std::int64_t>(i))
            .Run();
    }
    db.Exec("COMMIT");
    return Reply::WithJson(Progress(caller));
}

// Goes from lookup to the check whether the lesson is open, then the charge and the purchase row.
// Free lessons are already in AvailableLessons, so they never reach the charge.
Reply Catalogue::BuyLesson(const Call& call, std::int64_t caller, const std::string& lessonText) {
    const std::string& path = call.request.path;
    auto lessonId = ParseId(lessonText);
    Statement lesson = db.Prepare("SELECT price FROM lessons WHERE id = ?");
    if (lessonId) {
        lesson.Bind(*lessonId);
    }
    // The order of the two tests matters: with an unreadable id nothing was bound, and the query
    // is then not run.
    if (!lessonId || !lesson.Step()) {
        return LessonNotFound().ToReply(path);
    }
    double price = lesson.Real(0);
    std::vector<std::int64_t> available = AvailableLessons(caller);
    if (std::find(available.begin(), available.end(), *lessonId) != available.end()) {
        return Reply::WithJson(Progress(caller));  // already open: nothing is charged again
    }
    // Charge and purchase belong together: the transaction keeps coins from being taken without
    // the lesson being opened, and the reverse.
    db.Exec("BEGIN");
    // The balance is tested and reduced in one statement, so it cannot change in between or go
    // below zero. An UPDATE that matches no row still succeeds, hence the look at Changes(): a
    // balance of 100 and a price of 150 match nothing, while 150 and 150 leave 0.
    bool charged = db.Prepare(
                         "UPDATE profiles SET balance = balance - ? "
                         "WHERE id = ? AND balance >= ?")
                       .Bind(price, caller, price)
                       .Run() &&
                   db.Changes() == 1;
    if (!charged) {
        db.Exec("ROLLBACK");
        return InsufficientFunds().ToReply(path);
    }
    // OR IGNORE turns a uniqueness conflict into no change instead of an error.
    db.Prepare("INSERT OR IGNORE INTO purchases(profile_id, lesson_id) VALUES(?, ?)")
        .Bind(caller, *lessonId)
        .Run();
    db.Exec("COMMIT");
    return Reply::WithJson(Progress(caller));
}

// Checks in turn that the lesson exists, that the game belongs to it and that the lesson is open,
// and charges only then. Nothing but the balance is changed and no purchase is recorded, so each
// successful call costs hintPrice again.
Reply Catalogue::BuyHint(const Call& call, std::int64_t caller, const std::string& lessonText,
                         const std::string& gameUuid) {
    const std::string& path = call.request.path;
    auto lessonId = ParseId(lessonText);
    Statement lesson = db.Prepare("SELECT id FROM lessons WHERE id = ?");
    if (lessonId) {
        lesson.Bind(*lessonId);
    }
    if (!lessonId || !lesson.Step()) {
        return LessonNotFound().ToReply(path);
    }
    std::vector<std::string> games = GamesOf(*lessonId);
    if (std::find(games.begin(), games.end(), gameUuid) == games.end()) {
        return ErrorBody{404, "Game not found", "game", "gamenotfound", "", {}}.ToReply(path);
    }
    std::vector<std::int64_t> available = AvailableLessons(caller);
    if (std::find(available.begin(), available.end(), *lessonId) == available.end()) {
        return ErrorBody{400, "Lesson is not available", "lesson", "lessonlocked", "", {}}.ToReply(
            path);
    }
    double price = options.hintPrice;
    // The same guarded update as in BuyLesson, but being the only write it needs no explicit
    // transaction.
    bool charged = db.Prepare(
                         "UPDATE profiles SET balance = balance - ? "
                         "WHERE id = ? AND balance >= ?")
                       .Bind(price, caller, price)
                       .Run() &&
                   db.Changes() == 1;
    if (!charged) {
        return InsufficientFunds().ToReply(path);
    }
    // The answer is the whole profile, read after the charge so that it carries the new balance.
    return Reply::WithJson(profiles.ToJson(caller, call.baseUrl).value_or(Json::object()));
}
