#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "backend/LessonModel.h"
#include "backend/SectionModel.h"
#include "content/CatalogueScreen.h"
#include "content/SectionHead.h"
#include "content/SectionVideo.h"
#include "data/OrderedMap.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Math.h"
#include "ui/BoolHashed.h"
#include "ui/EventProperty.h"

namespace platform {
class Object;
}  // namespace platform
class LessonPanel;
class ScreenTitle;

// One section: its header, its video block and its lessons as entries in a list or a grid,
// paged in as the list is scrolled to its end; an introductory dialog on a profile's first
// visit of the section.
class SectionUI : public CatalogueScreen<SectionUI, LessonPanel> {
public:
    using LessonSet = std::shared_ptr<const OrderedMap<std::uint32_t, LessonModel>>;

    static constexpr const char* kFirstVisitDescription = "Вводный урок";
    // The window's title until a section is opened; then the section's own title.
    static constexpr const char* kTitle = "Раздел";

    std::string TypeName() const override { return "SectionUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static SectionUI& Build(platform::Object& parent);

    void Instantiate() override;

    // Opens `sectionModel` on the screen, which is shown already.
    void SectionInit(const SectionModel& sectionModel);
    // Renders the current lessons again (progress reached in games shows at once).
    void Refresh();
    // Bound to the scroll view's value change; asks for the next page near the bottom.
    void HANDLER_OnScroll(platform::Vec2 position);

    // The first-visit flag's key for a profile and a section.
    static std::string FirstVisitKey(std::int64_t profileId, std::uint32_t sectionId);

    SectionHead sectionHead;
    SectionVideo sectionVideo;
    // New for each opened section.
    std::shared_ptr<EventProperty<LessonSet>> lessons;
    std::optional<BoolHashed> firstVisit;
    SectionModel model;
    platform::Weak<ScreenTitle> title;

    void RenderLessons(const LessonSet& set);

    // Lesson purchases run on the screen, not on the entry that was tapped: a re-render
    // gives every entry back to its pool, and a purchase the backend may already have
    // charged for must still hear its answer. They end with the screen.
    bool PurchaseInFlight(std::uint32_t lessonId) const;
    void StartPurchase(std::uint32_t lessonId, platform::FrameTask task);
    void EndPurchase(std::uint32_t lessonId);
    // Every look that shows `lessonId` now is filled again (a bought lesson opens up).
    void ShowLessonOpened(std::uint32_t lessonId);

protected:
    // Asks again for what an earlier showing could not have: the progress, and the first
    // page of the section shown.
    void OnShown() override;
    // The purchases' tasks have just stopped with the screen.
    void OnHidden() override;

private:
    void ChangeLessonsValue();
    platform::FrameTask AskAgainForLessons();

    // Entries are drawn again whenever a progress fetch completes.
    Subscription progressFetched;
    std::set<std::uint32_t> purchasesInFlight;
};
