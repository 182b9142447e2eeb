/*
 * Reads a coin bundle from JSON field by field through JsonReader, starting from a model with zero
 * values and not available.
 */
#include "backend/BundleModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

BundleModel BundleModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    BundleModel result;
    result.id = reader.UInt32("id");
    result.price = reader.Float("price");
    result.coinCount = reader.Int32("coinCount");
    result.available = reader.Bool("available");
    return result;
}
