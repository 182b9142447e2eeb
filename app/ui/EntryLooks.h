#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "ui/PoolObject.h"

// The looks (panels of type Panel, inactive ones included) of each pooled entry a screen
// fills, found once per entry: a list rebuilt from the pool fills the same entries again
// and again, and searching their subtrees on every render would cost more than filling them.
template <class Panel>
class EntryLooks {
public:
    // Valid until the next call.
    const std::vector<Panel*>& Of(PoolObject& entry) {
        found.clear();
        Known& known = cache[&entry];
        if (known.entry.Is(&entry)) {
            for (const auto& look : known.looks) {
                if (Panel* panel = look.Get()) {
                    found.push_back(panel);
                }
            }
            if (found.size() == known.looks.size()) {
                return found;
            }
            found.clear();
        }
        // A new entry, or one whose address a destroyed entry had.
        known.entry = &entry;
        known.looks.clear();
        for (Panel* panel : entry.GetObject().template GetComponentsInChildren<Panel>(true)) {
            known.looks.emplace_back(panel);
            found.push_back(panel);
        }
        return found;
    }

private:
    struct Known {
        platform::Weak<PoolObject> entry;
        std::vector<platform::Weak<Panel>> looks;
    };
    std::unordered_map<const PoolObject*, Known> cache;
    std::vector<Panel*> found;
};
