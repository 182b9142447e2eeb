#pragma once

#include <string_view>

#include "platform/text/HtmlLimits.h"

namespace platform {

// A cheap linear pass over an HTML fragment (parsed in a <body>) that finds how much of it
// gumbo may be given within HtmlLimits, so that no text costs gumbo more than the bounds allow.
// It reads markup the way the HTML tokenizer does (tags, attributes, comments, raw text such as
// <style> and <script>) and follows gumbo's tree builder as far as it opens and closes
// elements: implied end tags (<p>, <li>, table parts), end tags within their scopes, foreign
// content, <select>, <template>, and the formatting elements gumbo reopens. Sloppy markup that
// stays flat for gumbo stays flat here. Where gumbo depends on more than that, or would
// abort (SVG or MathML misplaced in a table, or named like a table part), the text is cut.
class HtmlNestingScan {
public:
    // The prefix to parse: the whole text, or the part before the markup (or text) that would
    // pass a bound, never splitting a UTF-8 sequence.
    static HtmlCut Measure(std::string_view html, const HtmlLimits& limits);
};

}  // namespace platform
