#pragma once

#include <cstdint>
#include <memory>

#include "backend/SectionModel.h"
#include "content/CatalogueScreen.h"
#include "data/OrderedMap.h"
#include "platform/core/Math.h"
#include "ui/EventProperty.h"

namespace platform {
class Object;
}  // namespace platform
class SectionPanel;

// The catalogue: the home tab's root screen, one entry per section in a list or a grid,
// paging further sections in as the list is scrolled to its end.
class HomeUI : public CatalogueScreen<HomeUI, SectionPanel> {
public:
    using SectionSet = std::shared_ptr<const OrderedMap<std::uint32_t, SectionModel>>;

    static constexpr const char* kTitle = "Разделы";

    std::string TypeName() const override { return "HomeUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static HomeUI& Build(platform::Object& parent);

    // Bound to the scroll view's value change; asks for the next page near the bottom.
    void HANDLER_OnScroll(platform::Vec2 position);

    // The set last published by the data container; every set renders the list anew.
    EventProperty<SectionSet> sections;

    // Gives every entry back and takes one per section of `set`, in the set's order.
    void RenderSections(const SectionSet& set);

protected:
    void OnFirstFrame() override;
    // Asks again for what an earlier showing could not have: the first page, the progress.
    void OnShown() override;

private:
    void ChangeSectionsValue();
};
