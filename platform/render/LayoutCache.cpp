/*
 * Keeps layouts in a list ordered by last use, with a map from key to list position. Find and Put
 * move an entry to the front by splicing, which leaves the stored iterators valid.
 */
#include "platform/render/LayoutCache.h"

namespace platform {

const TextLayout* LayoutCache::Find(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) {
        return nullptr;
    }
    entries.splice(entries.begin(), entries, it->second);
    return &it->second->second;
}

const TextLayout& LayoutCache::Put(const std::string& key, TextLayout layout) {
    if (auto it = index.find(key); it != index.end()) {
        it->second->second = std::move(layout);
        entries.splice(entries.begin(), entries, it->second);
        return it->second->second;
    }
    entries.emplace_front(key, std::move(layout));
    index.emplace(key, entries.begin());
    // The map entry goes first, as its key is read from the list entry. Capacity 0 disables
    // eviction.
    while (entries.size() > capacity && capacity > 0) {
        index.erase(entries.back().first);
        entries.pop_back();
    }
    return entries.front().second;
}

void LayoutCache::Clear() {
    entries.clear();
    index.clear();
}

}  // namespace platform
