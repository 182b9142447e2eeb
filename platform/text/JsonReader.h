#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Lenient view of one JSON object: a missing key or a value of another JSON type gives the
// fallback, and nothing throws. Non-owning: the viewed value must outlive the reader.
class JsonReader {
public:
    explicit JsonReader(const nlohmann::json& value);

    bool IsObject() const { return value->is_object(); }
    bool Has(std::string_view key) const;

    // A string read from a number yields its decimal text (servers send some ids and statuses
    // either way).
    std::string String(std::string_view key, std::string fallback = {}) const;
    bool Bool(std::string_view key, bool fallback = false) const;
    std::int32_t Int32(std::string_view key, std::int32_t fallback = 0) const;
    std::uint32_t UInt32(std::string_view key, std::uint32_t fallback = 0) const;
    std::int64_t Int64(std::string_view key, std::int64_t fallback = 0) const;
    float Float(std::string_view key, float fallback = 0.0f) const;
    double Double(std::string_view key, double fallback = 0.0) const;

    // The value under key when it is an object, otherwise an empty object, so nested records can
    // always be read.
    const nlohmann::json& Object(std::string_view key) const;

    // Each element of the array under key through read(const nlohmann::json&) -> T; an empty
    // vector when the key is missing or not an array.
    template <class T, class ReadElement>
    std::vector<T> Array(std::string_view key, ReadElement read) const {
        std::vector<T> result;
        const nlohmann::json* array = Find(key);
        if (array == nullptr || !array->is_array()) {
            return result;
        }
        result.reserve(array->size());
        for (const nlohmann::json& element : *array) {
            result.push_back(read(element));
        }
        return result;
    }

    std::vector<std::string> StringArray(std::string_view key) const;
    std::vector<std::int64_t> Int64Array(std::string_view key) const;

    // Element readers for Array(); each gives the fallback for a value of another type.
    static std::string ToString(const nlohmann::json& value, std::string fallback = {});
    static bool ToBool(const nlohmann::json& value, bool fallback = false);
    static std::int32_t ToInt32(const nlohmann::json& value, std::int32_t fallback = 0);
    static std::uint32_t ToUInt32(const nlohmann::json& value, std::uint32_t fallback = 0);
    static std::int64_t ToInt64(const nlohmann::json& value, std::int64_t fallback = 0);
    static double ToDouble(const nlohmann::json& value, double fallback = 0.0);

    static const nlohmann::json& EmptyObject();

private:
    // nullptr when the viewed value is not an object or lacks the key.
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json* value;
};

}  // namespace platform
