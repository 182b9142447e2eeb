/*
 * Stores a float as locale-independent text and parses it back, reading missing, blank, unparsable
 * or non-finite text as 0.
 */
#include "ui/FloatHashed.h"

#include <charconv>
#include <cmath>

#include "platform/store/PreferenceStore.h"

float FloatHashed::Value() const {
    std::string text = platform::PreferenceStore::Instance().GetString(StoreKey(), "");
    // The leading white space is skipped here because from_chars does not accept it.
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return 0;
    }
    float value = 0;
    // Parsing stops at the first character that does not fit, so "5abc" reads as 5.
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

void FloatHashed::SetValue(float value) {
    // Shortest round-trip text: whole numbers come out as plain digits ("5").
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    platform::PreferenceStore::Instance().SetString(StoreKey(), std::string(buffer, result.ptr));
}
