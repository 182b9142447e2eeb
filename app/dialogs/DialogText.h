#pragma once

#include <string>

// Numbers as the dialogs print them.
class DialogText {
public:
    // A game's share of right answers (a fraction of 1) as "80/100%": the product with 100 in
    // single precision, rounded to two decimals with halves to even, in the shortest form.
    static std::string PercentText(float percent);
    // A coin amount without trailing zeros ("100", "12.5").
    static std::string CoinsText(float coins);
};
