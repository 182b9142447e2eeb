#pragma once

#include <string>

// One error shown beside a field of the registration form; field is a RegisterRequest key.
struct FieldClientError {
    enum class ErrorType {
        Size = 0,      // wrong length
        NotValid = 1,  // invalid value
        Busy = 2,      // already used by another account
    };

    std::string field;
    ErrorType type = ErrorType::Size;

    FieldClientError() = default;
    FieldClientError(std::string field, ErrorType type);
};
