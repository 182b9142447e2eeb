#pragma once

#include <string_view>

#include "platform/text/HtmlLimits.h"

namespace platform {

// A cheap linear pass over an HTML fragment (parsed in a <body>) that finds how much of it the
// parser may be given within HtmlLimits. It reads markup the way the HTML tokenizer does
// (tags, attributes, comments, raw text such as <style> and <script>) and keeps a model of the
// parser's open elements: implied end tags (<p>, <li>, table parts), end tags with their
// scopes, foreign content, <select>, and the formatting elements the parser reopens. The
// model errs towards deeper, so real nesting never passes unseen; sloppy markup only costs
// some headroom.
class HtmlNestingScan {
public:
    // The prefix to parse: the whole text, or the part before the markup (or text) that would
    // pass a bound, never splitting a UTF-8 sequence.
    static HtmlCut Measure(std::string_view html, const HtmlLimits& limits);
};

}  // namespace platform
