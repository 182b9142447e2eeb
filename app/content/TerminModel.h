#pragma once

#include <string>

// One term of a lesson with its explanation, both rich text; made by HTMLParser.
struct TerminModel {
    std::string termin;
    std::string description;

    bool operator==(const TerminModel&) const = default;
};
