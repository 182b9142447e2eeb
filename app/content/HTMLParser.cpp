/*
 * Turns a lesson's HTML body into plan text and a list of terms. Parse walks the top-level
 * elements once, in document order, and hands paragraphs to GetTermin and ordered lists to
 * GetTextOl. Tags are rewritten by plain text replacement on the inner HTML, so other markup in it
 * is passed on.
 */
#include "content/HTMLParser.h"

#include <string_view>

#include "platform/text/HtmlDocument.h"
#include "platform/text/HtmlNode.h"

namespace {

// The search goes on after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, since an empty pattern matches at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

HTMLParser::Result HTMLParser::Parse(const std::string& html) {
    Result result;
    platform::HtmlDocument document = platform::HtmlDocument::Parse(html);
    for (const platform::HtmlNode& node : document.Root().Children()) {
        std::string name = node.Name();
        if (name == "p") {
            std::string inner = node.InnerHtml();
            // The plan's heading paragraph is matched exactly; a styled one is a term.
            if (inner != "План:" && inner != "План урока:") {
                result.termins.push_back(GetTermin(node));
            }
        } else if (name == "ol") {
            result.plan += GetTextOl(node);
        }
    }
    return result;
}

// "<strong>Cell</strong> is a unit" gives the term "Cell" and the description "Cell is a unit".
// Several direct <strong> children are joined without a separator, and one nested in another
// element adds nothing to the term.
TerminModel HTMLParser::GetTermin(const platform::HtmlNode& paragraph) {
    TerminModel termin;
    for (const platform::HtmlNode& child : paragraph.Children()) {
        if (child.Name() == "strong") {
            termin.termin += ReplaceStrong(child.InnerHtml());
        }
    }
    termin.description = RemoveStrong(paragraph.InnerHtml());
    return termin;
}

std::string HTMLParser::GetTextOl(const platform::HtmlNode& list) {
    std::string text;
    // Numbering starts at 1 for each list, so a body with two lists has two items numbered 1.
    // Children other than <li> take no number.
    int number = 1;
    for (const platform::HtmlNode& child : list.Children()) {
        if (child.Name() == "li") {
            text += std::to_string(number) + ". " + ReplaceStrong(child.InnerHtml()) + "\n";
            ++number;
        }
    }
    return text;
}

std::string HTMLParser::ReplaceStrong(std::string html) {
    ReplaceAll(html, "<strong>", "<b>");
    ReplaceAll(html, "</strong>", "</b>");
    return html;
}

std::string HTMLParser::RemoveStrong(std::string html) {
    ReplaceAll(html, "<strong>", "");
    ReplaceAll(html, "</strong>", "");
    return html;
}
