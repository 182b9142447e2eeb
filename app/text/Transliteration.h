#pragma once

#include <string>
#include <string_view>

#include "text/TransliterationType.h"

// Turns a Russian title into a Latin slug: punctuation dropped, words joined by hyphens, every
// Cyrillic letter spelled in Latin letters. Analytics sends titles this way.
class Transliteration {
public:
    // The ISO table.
    static std::string Front(std::string_view text);
    // TransliterationType::Gost selects the GOST table; any other value the ISO table.
    static std::string Front(std::string_view text, TransliterationType type);
};
