#pragma once

#include <string>
#include <string_view>

// Case folding for the titles people search for: ASCII and Cyrillic letters.
class Utf8 {
public:
    static std::string Lower(std::string_view text);
    static bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle);
};
