#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/FieldError.h"

// Error body of a failed backend call. status arrives as a string or a number and is
// kept as text either way.
struct ErrorModel {
    std::string entityName;
    std::string errorKey;
    std::string type;
    std::string path;
    std::string status;
    std::string title;
    std::string message;
    std::vector<FieldError> fieldErrors;

    static ErrorModel FromJson(const nlohmann::json& json);
};
