#include "ui/PoolConfig.h"

#include <optional>

namespace {

std::optional<PoolConfig>& Registered() {
    static std::optional<PoolConfig> registered;
    return registered;
}

std::optional<PoolConfig>& Loaded() {
    static std::optional<PoolConfig> loaded;
    return loaded;
}

}  // namespace

void PoolConfig::Register(PoolSetup setup) {
    auto& registered = Registered();
    if (!registered) {
        registered.emplace();
    }
    registered->pools.push_back(setup);
    // A pool registered after first use still reaches the loaded configuration; pools that
    // PoolManager has built already stay as they are.
    if (Loaded()) {
        Loaded()->pools.push_back(std::move(setup));
    }
}

PoolConfig& PoolConfig::instance() {
    auto& loaded = Loaded();
    if (!loaded) {
        loaded = Registered() ? *Registered() : PoolConfig{};
    }
    return *loaded;
}

void PoolConfig::Reset() {
    Registered().reset();
    Loaded().reset();
}
