/*
 * Keeps the country table and derives the dropdown labels and the calling codes from it, so a
 * row's position is the index that callers pass.
 */
#include "text/Countries.h"

#include <algorithm>

const std::array<Countries::Country, 12>& Countries::All() {
    static const std::array<Country, 12> countries = {{
        {"Россия +7", "+7"},
        {"Казахстан +7", "+7"},
        {"Молдова +373", "+373"},
        {"Армения +374", "+374"},
        {"Беларусь +375", "+375"},
        {"Украина +380", "+380"},
        {"Таджикистан +992", "+992"},
        {"Туркменистан +993", "+993"},
        {"Азербайджан +994", "+994"},
        {"Грузия +995", "+995"},
        {"Киргизия +996", "+996"},
        {"Узбекистан +998", "+998"},
    }};
    return countries;
}

std::vector<std::string> Countries::Labels() {
    std::vector<std::string> labels;
    for (const Country& country : All()) {
        labels.emplace_back(country.label);
    }
    return labels;
}

std::vector<std::string> Countries::CallingCodes() {
    std::vector<std::string> codes;
    for (const Country& country : All()) {
        // Russia and Kazakhstan share "+7", so the twelve rows give eleven codes.
        if (std::find(codes.begin(), codes.end(), country.callingCode) == codes.end()) {
            codes.emplace_back(country.callingCode);
        }
    }
    return codes;
}

// An index outside 0 to 11 throws std::out_of_range; a negative one becomes a huge unsigned value
// and throws as well.
const char* Countries::CallingCode(int index) {
    return All().at(static_cast<std::size_t>(index)).callingCode;
}
