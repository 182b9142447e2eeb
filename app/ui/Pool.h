#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/Weak.h"
#include "ui/PoolObject.h"
#include "ui/PoolSetup.h"

// One pool: the entries made from one template. It grows on demand and never shrinks.
class Pool {
public:
    explicit Pool(PoolSetup setup) : setup(std::move(setup)) {}

    int Id() const { return setup.id; }

    // An entry handed out: the first slot whose entry is idle or was destroyed (a destroyed
    // one is made again in its slot), or else a new entry at the end. None when the
    // template makes no PoolObject.
    PoolObject* Get();
    // Returns every handed-out entry that still exists.
    void ReturnAll();
    // An entry of `slot` became idle or was destroyed.
    void SlotFreed(std::size_t slot);

    PoolSetup setup;
    // Every entry made, in creation order; a slot may refer to a destroyed object.
    std::vector<platform::Weak<PoolObject>> spawned;

private:
    PoolObject* Create(std::optional<std::size_t> slot);
    PoolObject* HandOut(std::size_t slot);

    // Every slot below it holds an entry that is handed out, so Get starts here: a list of
    // a thousand entries is rebuilt without walking the pool once per entry.
    std::size_t firstCandidate = 0;
};
