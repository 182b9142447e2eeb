#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The characters HTML's named character references stand for, read from gumbo's table of all
// of them (2 000-odd names, "hearts" to "CounterClockwiseContourIntegral").
class HtmlCharacterReferences {
public:
    // `name` without '&' and ';', case-sensitive as HTML has it; nullopt for a name HTML does
    // not define.
    static std::optional<std::string> DecodeNamed(std::string_view name);
};

}  // namespace platform
