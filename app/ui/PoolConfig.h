#pragma once

#include <functional>
#include <vector>

#include "ui/PoolSetup.h"

// The "PoolConfig" settings resource: the declared pools, in declaration order. Since the
// templates are builder functions, the resource is a registry the application fills at start
// (before the first PoolManager::Get); `instance()` is loaded from it at first use, and is an
// empty configuration when nothing was registered.
class PoolConfig {
public:
    std::vector<PoolSetup> pools;

    // Declares one pool of the resource.
    static void Register(PoolSetup setup);
    // The configuration, loaded at first use.
    static PoolConfig& instance();
    static const std::vector<PoolSetup>& Pools() { return instance().pools; }

    // Forgets the registry and the loaded configuration (tests).
    static void Reset();
};
