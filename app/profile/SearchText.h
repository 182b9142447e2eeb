#pragma once

#include <string>
#include <string_view>

// Matching of typed search text against titles, ignoring letter case (Latin, Greek and
// Cyrillic letters included) and white space around either side.
class SearchText {
public:
    // Lower case, code point by code point; ill-formed bytes pass through unchanged.
    static std::string ToLower(std::string_view text);
    // Without the Unicode white space at either end.
    static std::string Trim(std::string_view text);
    static std::string Normalize(std::string_view text) { return ToLower(Trim(text)); }
    // Whether `title` contains `input`, both normalized; an empty input matches every
    // title, and an empty title matches nothing.
    static bool Matches(std::string_view title, std::string_view input);
};
