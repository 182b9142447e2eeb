/*
 * Turns the input into slugs with the default table and with each of the two named types, and
 * holds every result to the same rules. The input is not filtered first, so even malformed UTF-8
 * must come out as a valid slug.
 */
#include "FuzzTransliteration.h"

#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/text/Utf8.h"
#include "text/Transliteration.h"
#include "text/TransliterationType.h"

namespace {

// A slug is one analytics parameter: UTF-8, no white space, no Cyrillic letter of the table.
void CheckSlug(const std::string& slug) {
    FuzzCheck(platform::Utf8::IsValid(slug), "a slug is UTF-8");
    FuzzCheck(slug.find_first_of(" \t\r\n\v\f") == std::string::npos, "a slug has no white space");
    // A sample in both cases, not the whole alphabet; "ё" is included because it lies outside the
    // contiguous range from "а" to "я".
    for (const std::string_view letter : {"а", "я", "Ж", "щ", "ё"}) {
        FuzzCheck(slug.find(letter) == std::string::npos, "a slug has no Cyrillic letter left");
    }
}

}  // namespace

int FuzzTransliteration(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSlug(Transliteration::Front(text));
    CheckSlug(Transliteration::Front(text, TransliterationType::Gost));
    CheckSlug(Transliteration::Front(text, TransliterationType::ISO));
    return 0;
}
