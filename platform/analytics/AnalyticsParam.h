#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One named parameter of an analytics event. Keys are sent exactly as given (case and
// surrounding blanks included), because the collector's reports group by the literal key.
struct AnalyticsParam {
    using Value = std::variant<std::string, std::int64_t>;

    std::string key;
    Value value;

    bool operator==(const AnalyticsParam&) const = default;
};

// Parameters in the order the caller listed them; the order is kept on the wire.
using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace platform
