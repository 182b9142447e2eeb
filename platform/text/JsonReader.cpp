/*
 * Turns keys of a JSON object into typed C++ values, with the caller's fallback wherever the
 * stored value does not fit. The keyed readers look the key up through Find and, apart from Float
 * and Object, pass a hit to a static To... converter. The array readers run the same converters
 * over each element. The integer converters share ReadInteger, which checks the range before it
 * casts. The reader holds just a pointer to the viewed value, so what Find and Object return
 * points into that value or, for Object's fallback, into one shared empty object.
 */
#include "platform/text/JsonReader.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {

// Integers are taken from the parser's exact integer storage; a float only when it holds an
// integral value inside the target range (1e3 for 1000), so 64-bit ids never pass through a
// double.
template <class Int>
Int ReadInteger(const nlohmann::json& value, Int fallback) {
    using Limits = std::numeric_limits<Int>;
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer: {
            const std::int64_t number = value.get<std::int64_t>();
            if constexpr (Limits::is_signed) {
                if (number < static_cast<std::int64_t>(Limits::min()) ||
                    number > static_cast<std::int64_t>(Limits::max())) {
                    return fallback;
                }
            } else {
                // The sign is tested before the cast, which would turn -1 into
                // 18446744073709551615.
                if (number < 0 || static_cast<std::uint64_t>(number) > Limits::max()) {
                    return fallback;
                }
            }
            return static_cast<Int>(number);
        }
        case nlohmann::json::value_t::number_unsigned: {
            const std::uint64_t number = value.get<std::uint64_t>();
            // The comparison is made in 64 unsigned bits, so 9223372036854775808 read as a signed
            // 64-bit integer gives the fallback instead of wrapping to a negative number.
            if (number > static_cast<std::uint64_t>(Limits::max())) {
                return fallback;
            }
            return static_cast<Int>(number);
        }
        case nlohmann::json::value_t::number_float: {
            const double number = value.get<double>();
            // Both bounds are powers of two (or 0), so they are exact as doubles.
            const double low = static_cast<double>(Limits::min());
            // An exclusive bound of 2 to the power of digits: for a signed 32-bit target
            // 2147483647.0 passes and 2147483648.0 does not. The largest signed 64-bit integer has
            // no exact double and would round up to this bound, so an inclusive test against it
            // would let an overflowing cast through.
            const double high = std::ldexp(1.0, Limits::digits);
            // A fraction is refused, not rounded: 1.5 truncates to 1, differs, and gives the
            // fallback.
            if (!std::isfinite(number) || std::trunc(number) != number || number < low ||
                number >= high) {
                return fallback;
            }
            return static_cast<Int>(number);
        }
        default:
            return fallback;
    }
}

}  // namespace

// Keeps the address of the caller's value, so a reader must not outlive a temporary it was built
// from.
JsonReader::JsonReader(const nlohmann::json& value) : value(&value) {}

const nlohmann::json* JsonReader::Find(std::string_view key) const {
    if (!value->is_object()) {
        return nullptr;
    }
    const auto found = value->find(key);
    return found == value->end() ? nullptr : &*found;
}

// True also for a key that holds null, although the typed readers give their fallback there.
bool JsonReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string JsonReader::String(std::string_view key, std::string fallback) const {
    const nlohmann::json* found = Find(key);
    return found == nullptr ? fallback : ToString(*found, std::move(fallback));
}

bool JsonReader::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* found = Find(key);
    return found == nullptr ? fallback : ToBool(*found, fallback);
}

std::int32_t JsonReader::Int32(std::string_view key, std::int32_t fallback) const {
    const nlohmann::json* found = Find(key);
    return found == nullptr ? fallback : ToInt32(*found, fallback);
}

std::uint32_t JsonReader::UInt32(std::string_view key, std::uint32_t fallback) const {
    const nlohmann::json* found = Find(key);
    return found == nullptr ? fallback : ToUInt32(*found, fallback);
}

std::int64_t JsonReader::Int64(std::string_view key, std::int64_t fallback) const {
    const nlohmann::json* found = Find(key);
    return found == nullptr ? fallback : ToInt64(*found, fallback);
}

// Accepts integers as well as fractions. A number such as 1e39 is beyond float's range and gives
// the fallback.
float JsonReader::Float(std::string_view key, float fallback) const {
    const nlohmann::json* found = Find(key);
    if (found == nullptr || !found->is_number()) {
        return fallback;
    }
    const double number = found->get<double>();
    // Narrowing a double outside float's range is undefined behaviour.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        return fallback;
    }
    return static_cast<float>(number);
}

double JsonReader::Double(std::string_view key, double fallback) const {
    const nlohmann::json* found = Find(key);
    return found == nullptr ? fallback : ToDouble(*found, fallback);
}

const nlohmann::json& JsonReader::Object(std::string_view key) const {
    const nlohmann::json* found = Find(key);
    return found != nullptr && found->is_object() ? *found : EmptyObject();
}

// Elements of another type are kept as empty strings, so positions still match the source: ["a",
// 7, null] gives "a", "7" and "".
std::vector<std::string> JsonReader::StringArray(std::string_view key) const {
    return Array<std::string>(key, [](const nlohmann::json& element) { return ToString(element); });
}

// An element that is no integer becomes 0 and is not skipped: [1, "2", 3.0] gives 1, 0, 3.
std::vector<std::int64_t> JsonReader::Int64Array(std::string_view key) const {
    return Array<std::int64_t>(key, [](const nlohmann::json& element) { return ToInt64(element); });
}

std::string JsonReader::ToString(const nlohmann::json& value, std::string fallback) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        // A float keeps its fraction mark, so 1e3 reads as "1000.0", while the integer 1000 reads
        // as "1000".
        case nlohmann::json::value_t::number_float:
            // The serializer's shortest round-trip form, locale-independent.
            return value.dump();
        default:
            return fallback;
    }
}

bool JsonReader::ToBool(const nlohmann::json& value, bool fallback) {
    return value.is_boolean() ? value.get<bool>() : fallback;
}

// Conversion does not go from text to number: the string "5" gives the fallback, though ToString
// turns the number 5 into "5".
std::int32_t JsonReader::ToInt32(const nlohmann::json& value, std::int32_t fallback) {
    return ReadInteger<std::int32_t>(value, fallback);
}

std::uint32_t JsonReader::ToUInt32(const nlohmann::json& value, std::uint32_t fallback) {
    return ReadInteger<std::uint32_t>(value, fallback);
}

std::int64_t JsonReader::ToInt64(const nlohmann::json& value, std::int64_t fallback) {
    return ReadInteger<std::int64_t>(value, fallback);
}

// Integers are accepted too, but beyond 2 to the power of 53 they may be rounded to the nearest
// double.
double JsonReader::ToDouble(const nlohmann::json& value, double fallback) {
    return value.is_number() ? value.get<double>() : fallback;
}

// Built once on first use and kept until the program ends, so the references handed out stay
// valid.
const nlohmann::json& JsonReader::EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace platform
