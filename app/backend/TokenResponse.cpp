/*
 * Reads the bearer token out of a sign-in answer through JsonReader, into a new value.
 */
#include "backend/TokenResponse.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

TokenResponse TokenResponse::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    TokenResponse result;
    result.id_token = reader.String("id_token");
    return result;
}
