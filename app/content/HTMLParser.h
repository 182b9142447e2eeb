#pragma once

#include <string>
#include <vector>

#include "content/TerminModel.h"

namespace platform {
class HtmlNode;
}

// Splits a lesson body into its plan and its terms. Only the body's top-level elements count:
// each <ol> adds its items to the plan as numbered lines, each <p> (but the plan's heading)
// becomes a term, its <strong> parts the term and the whole paragraph the explanation.
// Anything else, and whatever a malformed body hides from the top level, is not shown.
class HTMLParser {
public:
    struct Result {
        std::string plan;  // "1. item\n2. item\n", emphasis as <b>
        std::vector<TerminModel> termins;
    };

    // An empty or missing body gives an empty plan and no terms.
    static Result Parse(const std::string& html);

private:
    static TerminModel GetTermin(const platform::HtmlNode& paragraph);
    static std::string GetTextOl(const platform::HtmlNode& list);
    // <strong> as the labels' <b>, matched exactly as written (lower case, no attributes).
    static std::string ReplaceStrong(std::string html);
    static std::string RemoveStrong(std::string html);
};
