/*
 * Cuts an HTML text to its limits, parses it with gumbo as body content and gives access to the
 * tree. Parse asks HtmlNestingScan how much to keep, then measures the tree gumbo really built and
 * shortens the text until that fits too. Text, cut and tree live together in one heap object,
 * Parsed, so moving a document does not move them. The tree points into the text, so the text may
 * change only when a new parse follows.
 */
#include "platform/text/HtmlDocument.h"

#include <gumbo.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/text/HtmlNestingScan.h"

namespace platform {

namespace {

struct OutputDeleter {
    // Parse changes no allocator in its copy of the default options, so the defaults free the tree
    // correctly.
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

// There is no default case, so a compiler can warn when a new cap has no reason here. None gives
// an empty text.
std::string CapReason(HtmlCap cap, const HtmlLimits& limits) {
    switch (cap) {
        case HtmlCap::Size:
            return "longer than " + std::to_string(limits.maxBytes) + " bytes";
        case HtmlCap::Depth:
            return "nested deeper than " + std::to_string(limits.maxDepth) + " elements";
        case HtmlCap::Attributes:
            return "a tag with more than " + std::to_string(limits.maxAttributes) + " attributes";
        case HtmlCap::Reopened:
            return "more than " + std::to_string(limits.maxReopened) +
                   " formatting elements reopened";
        case HtmlCap::ForeignContent:
            return "SVG or MathML where gumbo cannot parse it safely";
        case HtmlCap::None:
            break;
    }
    return {};
}

// Where the earliest element deeper than `limit` starts in the source, or nothing when the
// tree keeps within it. Walked without recursion: this is what guards against a deep tree.
std::optional<std::size_t> StartOfTooDeep(const GumboNode* root, int limit) {
    std::optional<std::size_t> earliest;
    // The root counts as depth 0: with a limit of 1 its children pass and its grandchildren do
    // not.
    std::vector<std::pair<const GumboNode*, int>> open{{root, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            children = &node->v.element.children;
        } else {
            continue;
        }
        for (unsigned i = 0; i < children->length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children->data[i]);
            if (child->type != GUMBO_NODE_ELEMENT && child->type != GUMBO_NODE_TEMPLATE) {
                continue;
            }
            if (depth + 1 > limit) {
                const std::size_t start = child->v.element.start_pos.offset;
                earliest = earliest ? std::min(*earliest, start) : start;
                // What lies below is not visited, as this element is already too deep. The search
                // itself goes on, because the stack takes later siblings first and the first hit
                // need not be the earliest in the source.
                continue;
            }
            open.emplace_back(child, depth + 1);
        }
    }
    return earliest;
}

}  // namespace

// Members are destroyed in reverse order, so the tree goes before the text it points into.
struct HtmlDocument::Parsed {
    std::string source;
    HtmlCut cut;
    std::unique_ptr<GumboOutput, OutputDeleter> output;
};

HtmlDocument::HtmlDocument(std::unique_ptr<Parsed> parsed) : parsed(std::move(parsed)) {}
// Defined here because unique_ptr needs the complete Parsed to destroy it. A moved-from document
// holds no Parsed, so it may only be assigned to or destroyed.
HtmlDocument::HtmlDocument(HtmlDocument&&) noexcept = default;
HtmlDocument& HtmlDocument::operator=(HtmlDocument&&) noexcept = default;
HtmlDocument::~HtmlDocument() = default;

HtmlDocument HtmlDocument::Parse(std::string html, const HtmlLimits& limits) {
    auto parsed = std::make_unique<Parsed>();
    parsed->cut = HtmlNestingScan::Measure(html, limits);
    if (parsed->cut.cap != HtmlCap::None) {
        Log::Warning("HTML text cut at byte " + std::to_string(parsed->cut.length) + " of " +
                     std::to_string(html.size()) + ": " + CapReason(parsed->cut.cap, limits));
    }
    html.resize(parsed->cut.length);
    // The text must be in its final place before the parse: moving a string afterwards can move
    // its characters, and the tree points at them.
    parsed->source = std::move(html);

    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // Nobody reads the parse errors; recording them costs an allocation each.
    options.max_errors = 0;
    parsed->output.reset(
        gumbo_parse_with_options(&options, parsed->source.data(), parsed->source.size()));
    // The scan follows gumbo's nesting closely but not in every misnested corner: where gumbo
    // went deeper than the bound (an empty element may sit one below it), the text is cut
    // before that element and parsed again. Each pass is shorter, so this ends.
    while (const std::optional<std::size_t> start =
               StartOfTooDeep(parsed->output->root, limits.maxDepth + 1)) {
        // At least one byte goes each time, even if gumbo reports a start at the very end: 100
        // bytes and a start of 100 leave 99. With the default maxDepth of 32, depth 33 still
        // passes and 34 is cut.
        const std::size_t length =
            std::min(*start, parsed->source.empty() ? 0 : parsed->source.size() - 1);
        Log::Warning("HTML text cut at byte " + std::to_string(length) + " of " +
                     std::to_string(parsed->source.size()) + ": gumbo nested it deeper than " +
                     std::to_string(limits.maxDepth) + " elements");
        // From here the old tree's pointers into the text are stale; it is not read again before
        // the reset below replaces it.
        parsed->source.resize(length);
        // Replaces what the scan reported, so Cut gives the final length and Depth even if another
        // bound had cut the text first.
        parsed->cut = {length, HtmlCap::Depth};
        parsed->output.reset(
            gumbo_parse_with_options(&options, parsed->source.data(), parsed->source.size()));
        // Nothing is left to shorten, and another pass would only repeat the same parse.
        if (parsed->source.empty()) {
            break;
        }
    }
    return HtmlDocument(std::move(parsed));
}

HtmlNode HtmlDocument::Root() const {
    const GumboNode* root = parsed->output ? parsed->output->root : nullptr;
    return HtmlNode(root, parsed->source);
}

const std::string& HtmlDocument::Source() const {
    return parsed->source;
}

// The length equals the size of Source, as both change together at each cut.
HtmlCut HtmlDocument::Cut() const {
    return parsed->cut;
}

}  // namespace platform
