#include "ui/Pool.h"

#include "platform/core/Object.h"
#include "ui/PoolManager.h"

PoolObject* Pool::Get() {
    for (std::size_t i = firstCandidate; i < spawned.size(); ++i) {
        PoolObject* entry = spawned[i].Get();
        if (entry == nullptr || entry->free) {
            return HandOut(i);
        }
    }
    // An entry destroyed this frame reports itself only at the end of the frame; its slot
    // is still refilled before the pool grows.
    for (std::size_t i = 0; i < firstCandidate && i < spawned.size(); ++i) {
        if (!spawned[i]) {
            return HandOut(i);
        }
    }
    firstCandidate = spawned.size();
    PoolObject* entry = Create(std::nullopt);
    if (entry != nullptr) {
        entry->Push();
        firstCandidate = spawned.size();
    }
    return entry;
}

PoolObject* Pool::HandOut(std::size_t slot) {
    PoolObject* entry = spawned[slot].Get();
    if (entry == nullptr) {
        entry = Create(slot);
    }
    if (entry == nullptr) {
        return nullptr;
    }
    entry->Push();
    if (slot >= firstCandidate) {
        firstCandidate = slot + 1;
    }
    return entry;
}

void Pool::ReturnAll() {
    for (const auto& slot : spawned) {
        if (PoolObject* entry = slot.Get(); entry != nullptr && !entry->free) {
            entry->Return();
        }
    }
}

void Pool::SlotFreed(std::size_t slot) {
    if (slot < firstCandidate) {
        firstCandidate = slot;
    }
}

PoolObject* Pool::Create(std::optional<std::size_t> slot) {
    if (!setup.HasTemplate()) {
        return nullptr;
    }
    std::shared_ptr<platform::Object> copy = setup.templateBuilder();
    if (!copy) {
        return nullptr;
    }
    copy->SetName(setup.templateName + "(Pool)");
    auto* entry = copy->GetComponent<PoolObject>();
    if (entry == nullptr) {
        // Never joined the tree: dropping the last reference frees it.
        return nullptr;
    }
    platform::Object* parent = PoolManager::parent.Get();
    if (parent == nullptr) {
        return nullptr;
    }
    // Adopted while still detached, so an entry that idles inactive runs no hooks until it
    // is handed out.
    entry->Init(*this);
    entry->poolId = setup.id;
    if (slot && *slot < spawned.size()) {
        entry->slot = *slot;
        spawned[*slot] = entry;
    } else {
        entry->slot = spawned.size();
        spawned.emplace_back(entry);
    }
    copy->SetParent(parent);
    return entry;
}
