/*
 * Connects the catalogue screen to the data container. A published section set goes through
 * ChangeSectionsValue into the screen's own property, whose listener draws one entry per section.
 * The first frame sets up this path and asks for sections, a later showing retries if they were
 * unavailable, and scrolling to the end asks for more.
 */
#include "content/HomeUI.h"

#include "content/SectionPanel.h"
#include "data/DataContainer.h"
#include "platform/core/Object.h"

void HomeUI::OnFirstFrame() {
    poolObjects.clear();
    viewContainer.Start();
    if (DataContainer* container = DataContainer::Instance.Get()) {
        containerSet = Subscription::To(*container, &DataContainer::Sections,
                                        [weak = platform::Weak<HomeUI>(this)](const SectionSet&) {
                                            if (HomeUI* screen = weak.Get()) {
                                                screen->ChangeSectionsValue();
                                            }
                                        });
    }
    sections.AddOnPropertyChange([this](const SectionSet& set) { RenderSections(set); });
    if (DataContainer* container = DataContainer::Instance.Get()) {
        FollowUnavailable(*container, &DataContainer::SectionsUnavailable);
        // Asked for last, so that the subscription and the render listener are in place whenever
        // the answer comes.
        container->UpdateSections(false);
    }
}

void HomeUI::OnShown() {
    DataContainer* container = DataContainer::Instance.Get();
    if (container == nullptr) {
        return;
    }
    container->EnsureProgress();
    // Only a failed load is retried here; sections already held stay as they are.
    if (container->SectionsUnavailable.Value()) {
        viewContainer.ShowLoader(true);
        container->UpdateSections(false);
    }
}

void HomeUI::HANDLER_OnScroll(platform::Vec2) {
    DataContainer* container = DataContainer::Instance.Get();
    if (container != nullptr && PagedScroll::AtEnd(scrollRect)) {
        container->UpdateSections(true);
    }
}

void HomeUI::ChangeSectionsValue() {
    DataContainer* container = DataContainer::Instance.Get();
    // Without a container the value is a null set, which RenderSections draws as no entries.
    sections.SetValue(container != nullptr ? container->Sections.Value() : SectionSet());
}

void HomeUI::RenderSections(const SectionSet& set) {
    // Static so that both branches below name a lasting map of the same type, and the set is
    // passed on without a copy.
    static const OrderedMap<std::uint32_t, SectionModel> none;
    RenderEntries(
        PoolManager::kSectionPool, set ? *set : none,
        [](SectionPanel& panel, const auto& section, std::size_t) { panel.Init(section.second); });
}
