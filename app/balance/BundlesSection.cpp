/*
 * Fetches the coin bundles and shows them as pooled cards. Start leads to RenderBundles, which
 * runs the request as a task of the MoneyUI view; the answer comes back to Render, which filters
 * the list, refills poolObjects and puts the entries under content. If the view is gone or no list
 * came, the cards stay as they were.
 */
#include "balance/BundlesSection.h"

#include <string>

#include "backend/RequestAPI.h"
#include "balance/MoneyUI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "ui/PoolManager.h"
#include "ui/PooledEntries.h"

void BundlesSection::Start() {
    if (!poolObjects) {
        poolObjects.emplace();
    }
    RenderBundles();
}

void BundlesSection::RenderBundles() {
    MoneyUI* view = MoneyUI::Instance.Get();
    if (view == nullptr) {
        return;
    }
    // A retried request completes on the persistent host, maybe after the view is gone.
    platform::Weak<MoneyUI> weakView(view);
    view->StartTask(
        RequestAPI::GetBundles([weakView](std::optional<std::vector<BundleModel>> bundles) {
            // Reached through the weak view and not through this section, which is a member of the
            // view and dies with it.
            MoneyUI* shown = weakView.Get();
            if (shown == nullptr || !bundles) {
                return;
            }
            shown->bundlesSection.Render(*bundles);
        }));
}

void BundlesSection::Render(const std::vector<BundleModel>& bundles) {
    std::vector<BundleModel> offered;
    // Filtered before the refill, so a bundle left out takes no entry and the rest keep their
    // order.
    for (const BundleModel& bundle : bundles) {
        if (BundlePanel::IsOffered(bundle)) {
            offered.push_back(bundle);
        } else {
            platform::Log::Warning(
                "A coin bundle without a usable price or coin count was left "
                "out: bundle " +
                std::to_string(bundle.id));
        }
    }
    if (!poolObjects) {
        poolObjects.emplace();
    }
    // Must precede the loop below, which places the entries this call leaves in poolObjects.
    PooledEntries::Refill(
        *poolObjects, PoolManager::kBundlePool, offered, looks,
        [](BundlePanel& panel, const BundleModel& bundle, std::size_t) { panel.Init(bundle); });
    platform::Object* parent = content.Get();
    for (const platform::Weak<PoolObject>& entry : *poolObjects) {
        PoolObject* pooled = entry.Get();
        if (pooled == nullptr || parent == nullptr) {
            continue;
        }
        platform::Object& object = pooled->GetObject();
        object.SetParent(parent);
        if (auto* rect = object.GetComponent<platform::RectTransform>()) {
            // Set after the reparenting, so a reused entry shows at full size whatever scale it
            // had.
            rect->SetLocalScale({1, 1});
        }
    }
}
