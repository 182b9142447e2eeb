#include "content/HomeUI.h"

#include "content/SectionPanel.h"
#include "data/DataContainer.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/PoolManager.h"
#include "ui/PoolObject.h"

void HomeUI::OnFirstFrame() {
    poolObjects.clear();
    viewContainer.Start();
    if (DataContainer* container = DataContainer::Instance.Get()) {
        containerListener = container->Sections.AddOnPropertyChange(
            [weak = platform::Weak<HomeUI>(this)](const SectionSet&) {
                if (HomeUI* screen = weak.Get()) {
                    screen->ChangeSectionsValue();
                }
            });
        subscribed = true;
    }
    sections.AddOnPropertyChange([this](const SectionSet& set) { RenderSections(set); });
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->UpdateSections(false);
    }
}

void HomeUI::OnHidden() {
    if (platform::RectTransform* content = scrolledObj.Get()) {
        content->anchoredPosition.y = 0;
    }
    if (platform::ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
    }
}

void HomeUI::OnDestroyed() {
    if (DataContainer* container = DataContainer::Instance.Get(); container && subscribed) {
        container->Sections.RemoveOnPropertyChange(containerListener);
    }
    subscribed = false;
}

void HomeUI::HANDLER_OnScroll(platform::Vec2) {
    platform::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr || scroll->VerticalNormalizedPosition() >= 0.01f) {
        return;
    }
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->UpdateSections(true);
    }
}

void HomeUI::ChangeSectionsValue() {
    DataContainer* container = DataContainer::Instance.Get();
    sections.SetValue(container != nullptr ? container->Sections.Value() : SectionSet());
}

void HomeUI::ClearPool() {
    // Last first: each entry then leaves its layout from the end of the children list.
    for (auto it = poolObjects.rbegin(); it != poolObjects.rend(); ++it) {
        if (PoolObject* pooled = it->Get()) {
            pooled->Return();
        }
    }
    poolObjects.clear();
}

void HomeUI::RenderSections(const SectionSet& set) {
    ClearPool();
    if (set) {
        poolObjects.reserve(set->Count());
        for (const auto& [id, section] : *set) {
            PoolObject* entry = PoolManager::Get(PoolManager::kSectionPool);
            if (entry == nullptr) {
                continue;
            }
            for (SectionPanel* panel : sectionLooks.Of(*entry)) {
                panel->Init(section);
            }
            poolObjects.emplace_back(entry);
        }
    }
    viewContainer.Render(poolObjects);
}
