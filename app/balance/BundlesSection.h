#pragma once

#include <optional>
#include <vector>

#include "backend/BundleModel.h"
#include "balance/BundlePanel.h"
#include "platform/core/Weak.h"
#include "ui/EntryLooks.h"
#include "ui/PoolObject.h"

namespace platform {
class Object;
}

// The coin bundles on offer, as entries of pool 4 under `content`.
class BundlesSection {
public:
    platform::Weak<platform::Object> content;
    // The entries taken from the pool, in display order; made on first use.
    std::optional<std::vector<platform::Weak<PoolObject>>> poolObjects;

    // Asks the backend for the bundles, on MoneyUI::Instance; the view calls it once.
    void Start();

private:
    void RenderBundles();
    // Shows `bundles` in their order, leaving out those that cannot be offered.
    void Render(const std::vector<BundleModel>& bundles);

    EntryLooks<BundlePanel> looks;
};
