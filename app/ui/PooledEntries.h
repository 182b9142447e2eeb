#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Weak.h"
#include "ui/EntryLooks.h"
#include "ui/PoolManager.h"
#include "ui/PoolObject.h"

// The entries a list screen took from a pool, in display order (its `poolObjects`).
namespace PooledEntries {

// Gives every entry back to its pool, last first, so each leaves its layout from the end.
void ReturnAll(std::vector<platform::Weak<PoolObject>>& entries);

// Gives the entries back, then takes one entry of pool `poolId` per element of `records`
// and hands every look of it (its `Panel` components, inactive ones included) to `fill`,
// with the element and its position from 0.
template <class Panel, class Records, class Fill>
void Refill(std::vector<platform::Weak<PoolObject>>& entries, int poolId, const Records& records,
            EntryLooks<Panel>& looks, Fill fill) {
    ReturnAll(entries);
    std::size_t position = 0;
    for (const auto& record : records) {
        PoolObject* entry = PoolManager::Get(poolId);
        if (entry == nullptr) {
            continue;
        }
        for (Panel* panel : looks.Of(*entry)) {
            fill(*panel, record, position);
        }
        entries.emplace_back(entry);
        ++position;
    }
}

}  // namespace PooledEntries
