/*
 * Strips formatting from phone numbers by deleting fixed substrings from a copy, so the caller's
 * text is never changed. Both functions share RemoveAll and differ only in what becomes of the
 * plus and "+7".
 */
#include "auth/PhoneText.h"

namespace {

void RemoveAll(std::string& text, const std::string& what) {
    // The search resumes where the last match was cut, so neighbouring matches are all found. The
    // searched text must not be empty: it would match everywhere and the loop would never end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

}  // namespace

namespace PhoneText {

std::string WithoutSeparators(const std::string& text) {
    std::string result = text;
    for (const char* s : {"(", ")", "-", " "}) {
        RemoveAll(result, s);
    }
    return result;
}

std::string SignificantDigits(const std::string& text) {
    std::string result = text;
    // "+7" has to go before "+", or its 7 would be left as a digit: "+7 (912) 345-67-89" gives
    // "9123456789", ten characters. Other calling codes lose only their plus.
    for (const char* s : {"+7", "+", "(", ")", "-", " "}) {
        RemoveAll(result, s);
    }
    return result;
}

}  // namespace PhoneText
