#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

// A dictionary that enumerates in insertion order and holds one entry per key; the
// catalogue screens render in the order the backend sent the records.
template <class Key, class Value>
class OrderedMap {
public:
    // Adds at the end; a key already present keeps its place and takes the newer value.
    void Add(const Key& key, Value value) {
        auto it = index.find(key);
        if (it != index.end()) {
            entries[it->second].second = std::move(value);
            return;
        }
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
    }

    bool Contains(const Key& key) const { return index.count(key) > 0; }
    const Value* Find(const Key& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    std::size_t Count() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<std::pair<Key, Value>> entries;
    std::unordered_map<Key, std::size_t> index;
};
