/*
 * Parses arbitrary bytes as JSON and, when that succeeds, puts every value in the tree through the
 * JsonReader conversions, checking that they agree with each other and with the value itself. The
 * tree is then dumped and parsed again, and must come back equal. A broken rule aborts through
 * FuzzCheck; text that does not parse ends the run quietly.
 */
#include "FuzzJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "platform/text/Json.h"
#include "platform/text/JsonReader.h"

namespace {

using platform::JsonReader;

// Reading with two different fallbacks tells a read value from a fallback one.
void CheckIntegerReadersAgree(const nlohmann::json& value) {
    const std::int32_t int32 = JsonReader::ToInt32(value, 1);
    // An unreadable value gives 1 and then 2, so the checks are skipped; a real 1 gives 1 both
    // times and is checked.
    if (int32 == JsonReader::ToInt32(value, 2)) {
        FuzzCheck(JsonReader::ToInt64(value, 3) == int32, "an Int32 reads back as the same Int64");
        // The fallback 0.5 equals no whole number, so a failed read cannot pass.
        FuzzCheck(JsonReader::ToDouble(value, 0.5) == static_cast<double>(int32),
                  "an Int32 reads back as the same Double");
    }
    // Covers 2147483648 to 4294967295 as well, which an Int32 cannot hold.
    const std::uint32_t uint32 = JsonReader::ToUInt32(value, 1);
    if (uint32 == JsonReader::ToUInt32(value, 2)) {
        FuzzCheck(JsonReader::ToInt64(value, 3) == static_cast<std::int64_t>(uint32),
                  "a UInt32 reads back as the same Int64");
    }
    if (value.is_string()) {
        FuzzCheck(JsonReader::ToString(value) == value.get_ref<const std::string&>(),
                  "a string reads back unchanged");
    }
    if (value.is_number()) {
        // Numbers are read as text too (ids and statuses come either way), and that text is JSON.
        const std::optional<nlohmann::json> reparsed =
            platform::Json::Parse(JsonReader::ToString(value, "x"));
        // The fallback "x" is not JSON, so a number that could not be turned into text fails here
        // too.
        FuzzCheck(reparsed && reparsed->is_number(), "a number's text is a JSON number");
    }
    JsonReader::ToBool(value);
}

void ReadEveryKey(const nlohmann::json& object) {
    const JsonReader reader(object);
    FuzzCheck(reader.IsObject() == object.is_object(), "IsObject agrees with the value");
    if (!object.is_object()) {
        // Arrays come this way as well: "0" must not be taken for the first element of [5].
        FuzzCheck(!reader.Has("0") && reader.String("0", "x") == "x",
                  "a value that is no object has no keys");
        return;
    }
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const std::string& key = entry.key();
        const nlohmann::json& value = entry.value();
        FuzzCheck(reader.Has(key), "every key of an object is found");
        // Each typed read runs whatever the value's type is; the results are dropped, so only a
        // crash would show.
        reader.String(key);
        reader.Bool(key);
        reader.Int32(key);
        reader.UInt32(key);
        reader.Int64(key);
        reader.Float(key);
        reader.Double(key);
        FuzzCheck(reader.Object(key).is_object(), "Object() always gives an object");
        // Elements of the wrong type still count: [1, "a"] must give two entries in both arrays,
        // while a value that is no array must give none.
        const std::size_t count = value.is_array() ? value.size() : 0;
        FuzzCheck(reader.StringArray(key).size() == count, "StringArray keeps every element");
        FuzzCheck(reader.Int64Array(key).size() == count, "Int64Array keeps every element");
        CheckIntegerReadersAgree(value);
    }
    // A key the text does not hold reads as every fallback.
    FuzzCheck(reader.Int32("\x01missing", 7) == 7, "a missing key gives the fallback");
    FuzzCheck(reader.Object("\x01missing").empty(), "a missing object is empty");
}

// Walks without recursion: the nesting depth is the input's to choose.
void ReadEveryValue(const nlohmann::json& root) {
    // The pointers stay good because the tree is not changed during the walk. Starting with the
    // root means that a bare number or string is checked too.
    std::vector<const nlohmann::json*> pending = {&root};
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        ReadEveryKey(*value);
        CheckIntegerReadersAgree(*value);
        if (value->is_structured()) {
            for (const nlohmann::json& child : *value) {
                pending.push_back(&child);
            }
        }
    }
}

}  // namespace

int FuzzJson(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);
    if (!parsed) {
        return 0;
    }
    ReadEveryValue(*parsed);
    // Whatever was read is written back as text that reads as the same value.
    const std::string dumped = platform::Json::Dump(*parsed);
    const std::optional<nlohmann::json> again = platform::Json::Parse(dumped);
    // Has to come before the comparison, which reads the optional's value.
    FuzzCheck(again.has_value(), "dumped JSON parses");
    FuzzCheck(*again == *parsed, "dumped JSON reads back as the same value");
    return 0;
}
