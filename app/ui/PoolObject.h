#pragma once

#include <cstddef>

#include "platform/core/Component.h"

class Pool;

// The component on the root of every pooled entry. An entry is either handed out (`free`
// false, active, parented where its caller put it) or idle (`free` true, under "Pools").
class PoolObject : public platform::Component {
public:
    std::string TypeName() const override { return "PoolObject"; }

    // Gives the entry back to its pool; an object that no pool made is destroyed instead.
    void Return();
    // Marks the entry as handed out (used by the pool).
    void Push();
    // Adoption by a pool, the first time only (used by the pool).
    void Init(const Pool& pool);

    // Read-only to callers: the entry is idle and may be handed out.
    bool free = true;
    // Set once a pool has adopted the entry.
    bool init = false;
    // Copied from the pool's setup on adoption.
    bool switchActive = true;

protected:
    void OnDestroyed() override;

private:
    friend class Pool;
    // Where the entry sits in its pool, so a freed slot is found without walking the pool.
    int poolId = -1;
    std::size_t slot = 0;
};
