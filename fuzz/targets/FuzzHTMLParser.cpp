#include "FuzzHTMLParser.h"

#include <algorithm>
#include <string>

#include "FuzzCheck.h"
#include "content/HTMLParser.h"
#include "platform/text/HtmlDocument.h"
#include "platform/text/HtmlNode.h"
#include "platform/text/Utf8.h"

namespace {

// Walks every node as the parser's callers do; returns the deepest element under `node`.
int Visit(const platform::HtmlNode& node) {
    int deepest = 0;
    for (const platform::HtmlNode& child : node.Children()) {
        child.Name();
        child.InnerHtml();
        child.OuterHtml();
        if (child.IsElement()) {
            deepest = std::max(deepest, 1 + Visit(child));
        }
    }
    return deepest;
}

void CheckTree(const std::string& html, const platform::HtmlLimits& limits) {
    platform::HtmlDocument document = platform::HtmlDocument::Parse(html, limits);
    const platform::HtmlCut cut = document.Cut();
    FuzzCheck(cut.length <= html.size() && document.Source() == html.substr(0, cut.length),
              "the parsed text is a prefix of the input");
    FuzzCheck((cut.cap == platform::HtmlCap::None) == (cut.length == html.size()),
              "a text is cut exactly when a bound says why");
    // An empty element (an <img>, a <title>) sits one below the deepest open one.
    FuzzCheck(Visit(document.Root()) <= limits.maxDepth + 1,
              "gumbo never nests deeper than the bound the scan kept");
}

}  // namespace

int FuzzHTMLParser(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    const bool validInput = platform::Utf8::IsValid(html);

    const HTMLParser::Result result = HTMLParser::Parse(html);
    FuzzCheck(result.plan.empty() || result.plan.back() == '\n', "each plan line ends");
    FuzzCheck(!validInput || platform::Utf8::IsValid(result.plan), "the plan stays UTF-8");
    for (const TerminModel& termin : result.termins) {
        // Cut only between tags, so the labels never get half a character.
        FuzzCheck(!validInput || (platform::Utf8::IsValid(termin.termin) &&
                                  platform::Utf8::IsValid(termin.description)),
                  "terms stay UTF-8");
    }

    CheckTree(html, platform::HtmlLimits{});
    // Tight bounds, so that inputs of a few kilobytes test where the scan cuts.
    platform::HtmlLimits tight;
    tight.maxBytes = 2048;
    tight.maxDepth = 6;
    tight.maxAttributes = 3;
    tight.maxReopened = 12;
    CheckTree(html, tight);
    return 0;
}
