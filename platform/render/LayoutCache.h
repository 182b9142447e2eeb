#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/render/TextLayout.h"

namespace platform {

// The most recently used text layouts, keyed by everything that shapes them; lists of
// entries lay out the same strings frame after frame.
class LayoutCache {
public:
    explicit LayoutCache(std::size_t capacity) : capacity(capacity) {}

    // Null when absent; the pointer stays valid until the next Put.
    const TextLayout* Find(const std::string& key);
    const TextLayout& Put(const std::string& key, TextLayout layout);
    void Clear();
    std::size_t Size() const { return entries.size(); }

private:
    using Entry = std::pair<std::string, TextLayout>;
    std::size_t capacity;
    std::list<Entry> entries;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
};

}  // namespace platform
