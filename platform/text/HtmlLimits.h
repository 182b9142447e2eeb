#pragma once

#include <cstddef>

namespace platform {

// Bounds on the work an HTML text may ask of the parser. Gumbo's cost grows with the size
// times the nesting depth (many of its steps walk the open elements) and with every element
// it reopens, so a text is cut before the markup that would pass a bound. Real lesson bodies
// stay under 50 KB and a nesting of 20; the worst text the defaults admit (256 KB of list
// items 30 deep) parses in about 70 ms.
struct HtmlLimits {
    std::size_t maxBytes = 256 * 1024;
    // Elements from the root down, the parser's own implied ones (a table's body) included.
    int maxDepth = 32;
    // On one tag: gumbo checks each new attribute against all earlier ones.
    int maxAttributes = 64;
    // Formatting elements (<b>, <a>...) the parser reopens after misnested markup closed them.
    int maxReopened = 4096;
};

// Which bound cut a text, if any. ForeignTablePart: an SVG or MathML element named like a table
// part or a select, which gumbo mistakes for one when it works out its insertion mode; no
// real picture or formula has one, and the scan cannot bound what follows.
enum class HtmlCap { None, Size, Depth, Attributes, Reopened, ForeignTablePart };

struct HtmlCut {
    std::size_t length = 0;  // bytes of the text to parse
    HtmlCap cap = HtmlCap::None;
};

}  // namespace platform
