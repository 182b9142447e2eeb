#pragma once

#include <memory>
#include <string>

#include "platform/text/HtmlLimits.h"
#include "platform/text/HtmlNode.h"

namespace platform {

// An HTML text parsed by gumbo as the content of a <body> (a fragment: no <html> or <head>
// of its own), so the root's children are the text's top-level nodes. The document keeps the
// text it parsed; its nodes point into it.
class HtmlDocument {
public:
    // Parses what of `html` fits `limits` (HtmlNestingScan); a cut is logged as a warning.
    // Malformed markup is read the way browsers read it; an empty text gives an empty root.
    static HtmlDocument Parse(std::string html, const HtmlLimits& limits = {});

    HtmlDocument(HtmlDocument&&) noexcept;
    HtmlDocument& operator=(HtmlDocument&&) noexcept;
    ~HtmlDocument();

    // The <html> element that holds the fragment; valid while this document lives.
    HtmlNode Root() const;
    // The text that was parsed: the whole input or the part before a cut.
    const std::string& Source() const;
    HtmlCut Cut() const;

private:
    struct Parsed;
    explicit HtmlDocument(std::unique_ptr<Parsed> parsed);

    std::unique_ptr<Parsed> parsed;
};

}  // namespace platform
