#include "platform/text/HtmlCharacterReferences.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

// The longest name HTML defines has 31 letters.
constexpr std::size_t kLongestName = 32;
// Enough for every name a screen's texts use; a flood of made-up names is not remembered.
constexpr std::size_t kCacheEntries = 512;

struct OutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

bool IsAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::optional<std::string> Lookup(std::string_view name) {
    std::string reference;
    reference.reserve(name.size() + 2);
    reference.append(1, '&').append(name).append(1, ';');
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.max_errors = 0;
    std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, reference.data(), reference.size()));
    if (!output || output->root->v.element.children.length != 1) {
        return std::nullopt;
    }
    const GumboNode* text = static_cast<const GumboNode*>(output->root->v.element.children.data[0]);
    if (text->type != GUMBO_NODE_TEXT) {
        return std::nullopt;
    }
    std::string decoded = text->v.text.text;
    // Unknown names stay as written; a name that only starts with an old one that needs no
    // semicolon ("&notit;" read as "&not" and "it;") leaves its tail. Only "&semi;" itself
    // stands for a semicolon.
    if (decoded.empty() || (decoded.back() == ';' && decoded != ";")) {
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

std::optional<std::string> HtmlCharacterReferences::DecodeNamed(std::string_view name) {
    if (name.empty() || name.size() > kLongestName ||
        !std::all_of(name.begin(), name.end(), IsAlphanumeric)) {
        return std::nullopt;
    }
    // Texts are laid out on the main thread; a cache per thread needs no lock.
    thread_local std::unordered_map<std::string, std::optional<std::string>> cache;
    std::string key(name);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    std::optional<std::string> decoded = Lookup(name);
    if (cache.size() < kCacheEntries) {
        cache.emplace(std::move(key), decoded);
    }
    return decoded;
}

}  // namespace platform
