/*
 * Hands a screen's entries back to their pools, skipping destroyed ones, and empties the list.
 */
#include "ui/PooledEntries.h"

namespace PooledEntries {

void ReturnAll(std::vector<platform::Weak<PoolObject>>& entries) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (PoolObject* pooled = it->Get()) {
            pooled->Return();
        }
    }
    entries.clear();
}

}  // namespace PooledEntries
