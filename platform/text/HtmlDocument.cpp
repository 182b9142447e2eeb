#include "platform/text/HtmlDocument.h"

#include <gumbo.h>

#include <utility>

#include "platform/core/Log.h"
#include "platform/text/HtmlNestingScan.h"

namespace platform {

namespace {

struct OutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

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

}  // namespace

struct HtmlDocument::Parsed {
    std::string source;
    HtmlCut cut;
    std::unique_ptr<GumboOutput, OutputDeleter> output;
};

HtmlDocument::HtmlDocument(std::unique_ptr<Parsed> parsed) : parsed(std::move(parsed)) {}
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
    parsed->source = std::move(html);

    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // Nobody reads the parse errors; recording them costs an allocation each.
    options.max_errors = 0;
    parsed->output.reset(
        gumbo_parse_with_options(&options, parsed->source.data(), parsed->source.size()));
    return HtmlDocument(std::move(parsed));
}

HtmlNode HtmlDocument::Root() const {
    const GumboNode* root = parsed->output ? parsed->output->root : nullptr;
    return HtmlNode(root, parsed->source);
}

const std::string& HtmlDocument::Source() const {
    return parsed->source;
}

HtmlCut HtmlDocument::Cut() const {
    return parsed->cut;
}

}  // namespace platform
