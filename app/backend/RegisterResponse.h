#pragma once

#include <vector>

#include "backend/FieldClientError.h"

// What the registration endpoint reports to its caller; fieldClientError is empty on success.
struct RegisterResponse {
    bool isOk = false;
    std::vector<FieldClientError> fieldClientError;

    RegisterResponse() = default;
    RegisterResponse(bool isOk, std::vector<FieldClientError> fieldClientError);
};
