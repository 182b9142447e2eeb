#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "backend/SectionModel.h"
#include "content/EntryLooks.h"
#include "content/ViewContainer.h"
#include "data/OrderedMap.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "ui/EventProperty.h"
#include "ui/ScreenView.h"

namespace platform {
class Object;
class RectTransform;
class ScrollRect;
}  // namespace platform
class PoolObject;
class SectionPanel;

// The catalogue: the home tab's root screen, one entry per section in a list or a grid,
// paging further sections in as the list is scrolled to its end.
class HomeUI : public ScreenView<HomeUI> {
public:
    using SectionSet = std::shared_ptr<const OrderedMap<std::uint32_t, SectionModel>>;

    static constexpr const char* kTitle = "Разделы";

    std::string TypeName() const override { return "HomeUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static HomeUI& Build(platform::Object& parent);

    // Bound to the scroll view's value change; asks for the next page near the bottom.
    void HANDLER_OnScroll(platform::Vec2 position);

    ViewContainer viewContainer;
    platform::Weak<platform::RectTransform> scrolledObj;
    platform::Weak<platform::ScrollRect> scrollRect;
    // The set last published by the data container; every set renders the list anew.
    EventProperty<SectionSet> sections;
    // The entries taken from the section pool, in display order.
    std::vector<platform::Weak<PoolObject>> poolObjects;

    // Gives every entry back and takes one per section of `set`, in the set's order.
    void RenderSections(const SectionSet& set);

protected:
    void OnFirstFrame() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void ChangeSectionsValue();
    void ClearPool();

    EntryLooks<SectionPanel> sectionLooks;
    platform::ListenerId containerListener = 0;
    bool subscribed = false;
};
