#pragma once

#include <string>
#include <string_view>

// The word grid's comparisons of words as the server sends them (Cyrillic, in either case).
class WordText {
public:
    // Lower case, code point by code point; ill-formed bytes pass unchanged.
    static std::string ToLower(std::string_view text);
    static bool EqualIgnoringCase(std::string_view a, std::string_view b);
    // Empty, or nothing but white space.
    static bool IsBlank(std::string_view text);
};
