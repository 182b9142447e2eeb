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

// Which bound cut a text, if any. ForeignContent: SVG or MathML where gumbo goes wrong: placed
// in a table outside its cells (text at an integration point there trips an assertion that
// aborts the process), or an element named like a table part or a select (which gumbo takes
// for one when it works out its insertion mode). No real picture or formula does either.
enum class HtmlCap { None, Size, Depth, Attributes, Reopened, ForeignContent };

struct HtmlCut {
    std::size_t length = 0;  // bytes of the text to parse
    HtmlCap cap = HtmlCap::None;
};

}  // namespace platform
