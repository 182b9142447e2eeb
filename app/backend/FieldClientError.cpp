/*
 * Pairs a form field's key with its kind of error.
 */
#include "backend/FieldClientError.h"

#include <utility>

FieldClientError::FieldClientError(std::string field, ErrorType type)
    : field(std::move(field)), type(type) {}
