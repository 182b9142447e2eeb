#include "platform/text/HtmlNode.h"

#include <gumbo.h>

namespace platform {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The tag name in a tag's text ("<Foo bar>" or "</foo >" gives "foo").
std::string NameInTag(std::string_view tag) {
    std::size_t at = tag.find_first_not_of("</");
    std::string name;
    for (std::size_t i = at; i < tag.size(); ++i) {
        char c = tag[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>') {
            break;
        }
        name += Lower(c);
    }
    return name;
}

bool IsElementNode(const GumboNode* node) {
    return node != nullptr &&
           (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE);
}

}  // namespace

bool HtmlNode::IsElement() const {
    return IsElementNode(node);
}

std::string HtmlNode::Name() const {
    if (node == nullptr) {
        return {};
    }
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            return "#document";
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
            return "#text";
        case GUMBO_NODE_CDATA:
            return "#cdata-section";
        case GUMBO_NODE_COMMENT:
            return "#comment";
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
    }
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        std::string name = gumbo_normalized_tagname(element.tag);
        for (char& c : name) {
            c = Lower(c);
        }
        return name;
    }
    std::optional<std::string_view> tag =
        SourceSpan(element.original_tag.data, element.original_tag.length);
    return tag ? NameInTag(*tag) : std::string();
}

std::vector<HtmlNode> HtmlNode::Children() const {
    std::vector<HtmlNode> children;
    if (node == nullptr) {
        return children;
    }
    const GumboVector* nodes = nullptr;
    if (node->type == GUMBO_NODE_DOCUMENT) {
        nodes = &node->v.document.children;
    } else if (IsElementNode(node)) {
        nodes = &node->v.element.children;
    } else {
        return children;
    }
    children.reserve(nodes->length);
    for (unsigned i = 0; i < nodes->length; ++i) {
        children.push_back(HtmlNode(static_cast<const GumboNode*>(nodes->data[i]), source));
    }
    return children;
}

// A piece of gumbo's output that points into the source; nothing when it does not.
std::optional<std::string_view> HtmlNode::SourceSpan(const char* data, std::size_t length) const {
    if (data == nullptr || length == 0 || data < source.data() ||
        static_cast<std::size_t>(data - source.data()) > source.size() ||
        length > source.size() - static_cast<std::size_t>(data - source.data())) {
        return std::nullopt;
    }
    return std::string_view(data, length);
}

// From the end of the start tag to where the parser ended the element: the end tag, the tag
// that implied it, or the end of the text.
std::optional<std::string_view> HtmlNode::OwnContent() const {
    const GumboElement& element = node->v.element;
    // Made up (a table's body) or reopened (a formatting element after misnested markup): the
    // start tag in the source belongs to another element, if to any.
    if ((node->parse_flags & GUMBO_INSERTION_BY_PARSER) != 0) {
        return std::nullopt;
    }
    std::optional<std::string_view> tag =
        SourceSpan(element.original_tag.data, element.original_tag.length);
    if (!tag || static_cast<std::size_t>(tag->data() - source.data()) != element.start_pos.offset) {
        return std::nullopt;
    }
    std::size_t begin = element.start_pos.offset + tag->size();
    std::size_t end = element.end_pos.offset;
    if (begin > end || end > source.size()) {
        return std::nullopt;  // a void element: nothing between its tags
    }
    return source.substr(begin, end - begin);
}

// Gumbo records as an element's end tag whichever end tag closed it (</div> closing an open
// <p>, or any unknown end tag closing an unknown element); only one of its own name counts.
bool HtmlNode::EndTagIsOwn() const {
    const GumboElement& element = node->v.element;
    std::optional<std::string_view> endTag =
        SourceSpan(element.original_end_tag.data, element.original_end_tag.length);
    return endTag && endTag->starts_with("</") && NameInTag(*endTag) == Name();
}

std::string HtmlNode::InnerHtml() const {
    if (!IsElement()) {
        return {};
    }
    if (std::optional<std::string_view> content = OwnContent()) {
        return std::string(*content);
    }
    std::string html;
    for (const HtmlNode& child : Children()) {
        html += child.OuterHtml();
    }
    return html;
}

std::string HtmlNode::OuterHtml() const {
    if (node == nullptr) {
        return {};
    }
    if (node->type == GUMBO_NODE_DOCUMENT) {
        std::string html;
        for (const HtmlNode& child : Children()) {
            html += child.OuterHtml();
        }
        return html;
    }
    if (!IsElement()) {
        const GumboText& text = node->v.text;
        std::optional<std::string_view> written =
            SourceSpan(text.original_text.data, text.original_text.length);
        return written ? std::string(*written) : std::string();
    }
    const GumboElement& element = node->v.element;
    std::string html;
    constexpr unsigned kReopened =
        GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED;
    if ((node->parse_flags & kReopened) != 0) {
        // A formatting element opened again after misnested markup: its start tag is written
        // elsewhere, perhaps with long attributes, and may be reopened thousands of times.
        html.append(1, '<').append(Name()).append(1, '>');
    } else if (std::optional<std::string_view> tag =
                   SourceSpan(element.original_tag.data, element.original_tag.length)) {
        html += *tag;
    }
    html += InnerHtml();
    if (EndTagIsOwn()) {
        html.append(element.original_end_tag.data, element.original_end_tag.length);
    }
    return html;
}

}  // namespace platform
