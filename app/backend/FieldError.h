#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// One validation error of a failed request; message "Size" marks a length error.
struct FieldError {
    std::string objectName;
    std::string field;
    std::string message;

    static FieldError FromJson(const nlohmann::json& json);
};
