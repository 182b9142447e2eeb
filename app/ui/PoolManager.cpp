/*
 * Serves entries by pool id from one static list, scanned in declaration order. The list and its
 * root object are built by the first Get; SlotFreed carries the slot of a returned or destroyed
 * entry back to its pool.
 */
#include "ui/PoolManager.h"

#include "ui/PoolConfig.h"

PoolObject* PoolManager::Get(int key) {
    if (!init) {
        Init();
    }
    for (Pool& pool : pools) {
        // When two pools share an id, the first one declared answers.
        if (pool.Id() == key) {
            return pool.Get();
        }
    }
    return nullptr;
}

void PoolManager::Init() {
    if (init) {
        return;
    }
    platform::Object& root = platform::Object::Create("Pools");
    root.MarkSurviveSceneLoads();
    parent = root;
    for (const PoolSetup& setup : PoolConfig::Pools()) {
        if (setup.HasTemplate()) {
            pools.emplace_back(setup);
        }
    }
    init = true;
}

void PoolManager::SlotFreed(int poolId, std::size_t slot) {
    for (Pool& pool : pools) {
        if (pool.Id() == poolId) {
            pool.SlotFreed(slot);
            return;
        }
    }
}

void PoolManager::Reset() {
    if (platform::Object* root = parent.Get()) {
        platform::Destroy(*root);
    }
    parent = nullptr;
    pools.clear();
    init = false;
}
