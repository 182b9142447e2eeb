#pragma once

#include <string>
#include <vector>

// The country dropdown's options, in the order of the phone masks' country indices.
inline std::vector<std::string> CountryOptions() {
    return {"Россия +7",        "Казахстан +7", "Молдова +373",     "Армения +374",
            "Беларусь +375",    "Украина +380", "Таджикистан +992", "Туркменистан +993",
            "Азербайджан +994", "Грузия +995",  "Киргизия +996",    "Узбекистан +998"};
}
