/*
 * Reads and writes a flag as text in the preference store, ignoring case and surrounding white
 * space, so " TRUE " reads as true, while a missing key or "1" reads as false.
 */
#include "ui/BoolHashed.h"

#include <algorithm>
#include <cctype>

#include "platform/store/PreferenceStore.h"

namespace {

std::string TrimmedLower(const std::string& text) {
    auto begin = std::find_if_not(text.begin(), text.end(),
                                  [](unsigned char c) { return std::isspace(c) != 0; });
    auto end = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) {
                   return std::isspace(c) != 0;
               }).base();
    // When the text is all white space, begin is at its end and end at its start; the comparison
    // then gives an empty string instead of a reversed range.
    std::string result = begin < end ? std::string(begin, end) : std::string();
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

bool BoolHashed::Value() const {
    return TrimmedLower(platform::PreferenceStore::Instance().GetString(StoreKey(), "")) == "true";
}

void BoolHashed::SetValue(bool value) {
    platform::PreferenceStore::Instance().SetString(StoreKey(), value ? "True" : "False");
}
