/*
 * Stores batches of usage events as JSON text and lists them back. A batch is checked completely
 * before the first insert, so one bad event refuses all of it and leaves the table untouched. The
 * events of an accepted batch share one number and go in within a single transaction.
 */
#include "Analytics.h"

#include "ErrorBody.h"

Reply Analytics::StoreBatch(const Call& call) {
    const std::string& path = call.request.path;
    auto body = JsonText::Parse(call.request.body);
    auto refuse = [&](const std::string& title) {
        return ErrorBody{400, title, "analytics", "badbatch", "", {}}.ToReply(path);
    };
    if (!body || !body->is_object() || !body->contains("events") || !(*body)["events"].is_array()) {
        return refuse("The body must be {\"events\":[...]}");
    }
    const Json& events = (*body)["events"];
    if (events.size() > kMaxEventsPerBatch) {
        return refuse("Too many events in one batch");
    }
    for (const Json& event : events) {
        auto name = JsonText::String(event, "name");
        if (!name || name->empty() || name->size() > 100) {
            return refuse("Every event needs a name of 1 to 100 characters");
        }
        if (event.contains("params") && !event["params"].is_object()) {
            return refuse("params must be an object");
        }
        if (event.contains("app") && !event["app"].is_object()) {
            return refuse("app must be an object");
        }
    }
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first batch gets number
    // 1; after batch 7 comes 8.
    Statement last = db.Prepare("SELECT COALESCE(MAX(batch), 0) FROM events");
    last.Step();
    std::int64_t batch = last.Int(0) + 1;
    db.Exec("BEGIN");
    for (const Json& event : events) {
        db.Prepare("INSERT INTO events(batch, event) VALUES(?, ?)")
            .Bind(batch, JsonText::Dump(event))
            .Run();
    }
    db.Exec("COMMIT");
    Json answer = Json::object();
    answer["stored"] = events.size();
    return Reply::WithJson(answer);
}

Reply Analytics::AdminList(const Call&) {
    Statement query = db.Prepare("SELECT batch, event FROM events ORDER BY seq");
    Json list = Json::array();
    while (query.Step()) {
        // A row that does not parse is still listed, as an object holding only its batch number.
        Json event = JsonText::Parse(query.Text(1)).value_or(Json::object());
        // Set after parsing, so the server's number replaces a "batch" field the client may have
        // sent.
        event["batch"] = query.Int(0);
        list.push_back(event);
    }
    Json answer = Json::object();
    answer["events"] = list;
    return Reply::WithJson(answer);
}
