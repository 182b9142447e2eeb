#include "ui/PoolObject.h"

#include "platform/core/Object.h"
#include "ui/Pool.h"
#include "ui/PoolManager.h"

void PoolObject::Return() {
    platform::Object& object = GetObject();
    if (!init) {
        platform::Destroy(object);
        return;
    }
    platform::Object* parent = PoolManager::parent.Get();
    if (parent == nullptr) {
        // The idle root is gone (the whole tree was torn down): nowhere to wait.
        platform::Destroy(object);
        return;
    }
    free = true;
    PoolManager::SlotFreed(poolId, slot);
    // Deactivated before the move, so an entry leaving a hidden screen is not shown for a
    // moment under the active "Pools" root (which would run its show and hide hooks).
    if (switchActive) {
        object.SetActive(false);
    }
    object.SetParent(parent);
}

void PoolObject::Push() {
    free = false;
    if (switchActive) {
        GetObject().SetActive(true);
    }
}

void PoolObject::Init(const Pool& pool) {
    if (init) {
        return;
    }
    init = true;
    switchActive = pool.setup.switchActive;
    if (switchActive) {
        GetObject().SetActive(false);
    }
}

void PoolObject::OnDestroyed() {
    if (init) {
        PoolManager::SlotFreed(poolId, slot);
    }
}
