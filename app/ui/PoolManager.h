#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "ui/Pool.h"

// The pools of list entries declared by PoolConfig. Idle entries wait, hidden, under the
// root object "Pools", which survives scene loads.
class PoolManager {
public:
    // Pool ids the application declares.
    static constexpr int kSectionPool = 0;
    static constexpr int kLessonPool = 1;
    static constexpr int kGamePool = 2;
    static constexpr int kTerminPool = 3;
    static constexpr int kBundlePool = 4;

    // An active entry of pool `key` (owned by the tree), or none when no pool has that id.
    // The first call builds the pools.
    static PoolObject* Get(int key);
    // Builds the "Pools" root and one pool per setup with a template; runs once.
    static void Init();
    // Called by an entry that became idle or was destroyed.
    static void SlotFreed(int poolId, std::size_t slot);
    // Forgets the pools and destroys the root (tests).
    static void Reset();

    static inline std::vector<Pool> pools;
    static inline bool init = false;
    static inline platform::Weak<platform::Object> parent;
};
