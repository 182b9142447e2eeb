#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "JsonText.h"
#include "Reply.h"

// A problem body in the shape the client reads: entityName, errorKey, type, title, status,
// message, path and fieldErrors are always present.
struct ErrorBody {
    int status = 400;
    std::string title;
    std::string entityName;
    std::string errorKey;
    std::string message;  // empty: "error." + errorKey, or "error.http.<status>"
    std::vector<Json> fieldErrors;

    static Json FieldError(std::string_view objectName, std::string_view field,
                           std::string_view message);
    static std::string DefaultTitle(int status);

    Json ToJson(std::string_view path) const;
    Reply ToReply(std::string_view path) const;
};
