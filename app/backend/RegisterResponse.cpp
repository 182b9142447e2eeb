/*
 * Stores the outcome flag and takes over the error list.
 */
#include "backend/RegisterResponse.h"

#include <utility>

RegisterResponse::RegisterResponse(bool isOk, std::vector<FieldClientError> fieldClientError)
    : isOk(isOk), fieldClientError(std::move(fieldClientError)) {}
