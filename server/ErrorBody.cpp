/*
 * Turns an error's status, keys and field errors into the JSON problem answer sent to the client.
 * ToJson fills in what the caller left empty: the message from errorKey or the status, the title
 * from DefaultTitle. ToReply wraps that body with the same status and the problem media type.
 */
#include "ErrorBody.h"

Json ErrorBody::FieldError(std::string_view objectName, std::string_view field,
                           std::string_view message) {
    Json entry = Json::object();
    entry["objectName"] = std::string(objectName);
    entry["field"] = std::string(field);
    entry["message"] = std::string(message);
    return entry;
}

std::string ErrorBody::DefaultTitle(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 416:
            return "Range Not Satisfiable";
        case 429:
            return "Too Many Requests";
        default:
            // Unlisted codes fall into two groups: 503 gives "Internal Server Error", 418 gives
            // "Error".
            return status >= 500 ? "Internal Server Error" : "Error";
    }
}

Json ErrorBody::ToJson(std::string_view path) const {
    std::string text = message;
    if (text.empty()) {
        // With errorKey "notfound" the message is "error.notfound"; with no key and status 404 it
        // is "error.http.404".
        text = errorKey.empty() ? "error.http." + std::to_string(status) : "error." + errorKey;
    }
    Json body = Json::object();
    body["entityName"] = entityName;
    body["errorKey"] = errorKey;
    body["type"] = fieldErrors.empty() ? "https://medlearn.local/problem/problem-with-message"
                                       : "https://medlearn.local/problem/constraint-violation";
    body["title"] = title.empty() ? DefaultTitle(status) : title;
    body["status"] = status;
    body["message"] = text;
    body["path"] = std::string(path);
    // Set up front so that a body without field errors carries an empty array rather than lacking
    // the field.
    body["fieldErrors"] = Json::array();
    for (const Json& entry : fieldErrors) {
        body["fieldErrors"].push_back(entry);
    }
    return body;
}

Reply ErrorBody::ToReply(std::string_view path) const {
    Reply reply = Reply::WithJson(ToJson(path), status);
    reply.contentType = "application/problem+json";
    return reply;
}
