#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GumboInternalNode;

namespace platform {

// One node of a parsed HTML document: a view into the HtmlDocument that made it, valid while
// that document lives.
class HtmlNode {
public:
    // Element names in lower case; other nodes are "#text", "#comment", "#cdata-section" or
    // "#document". An empty name for a node that does not exist.
    std::string Name() const;
    bool IsElement() const;
    std::vector<HtmlNode> Children() const;
    // The markup between the element's start and end tags exactly as the source has it,
    // character references included. An element whose end tag is missing or implied runs to
    // where the parser ended it. An element the parser made up or reopened has no tags in the
    // source: its children's markup is joined instead.
    std::string InnerHtml() const;
    // The node's own markup as written: its tags (an end tag only when it names the element)
    // around the inner HTML, or the text of a text or comment node. A reopened element gets a
    // plain start tag of its name; one the parser made up gets none.
    std::string OuterHtml() const;

private:
    friend class HtmlDocument;
    HtmlNode(const GumboInternalNode* node, std::string_view source) : node(node), source(source) {}

    std::optional<std::string_view> SourceSpan(const char* data, std::size_t length) const;
    std::optional<std::string_view> OwnContent() const;
    bool EndTagIsOwn() const;

    const GumboInternalNode* node = nullptr;
    std::string_view source;
};

}  // namespace platform
