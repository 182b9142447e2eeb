#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "backend/LessonModel.h"
#include "backend/SectionModel.h"
#include "data/OrderedMap.h"
#include "platform/core/Component.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Weak.h"
#include "ui/EventProperty.h"

// The main scene's catalogue: sections, and the lessons of the section being viewed,
// paged in twenty at a time and published as dictionaries in the order received. It also
// refreshes the profile and the progress, and re-reads each an hour after its last update.
class DataContainer : public platform::Component {
public:
    static constexpr int kPageSize = 20;
    static constexpr double kRefreshSeconds = 3600;

    static platform::Weak<DataContainer> Instance;

    std::string TypeName() const override { return "DataContainer"; }

    EventProperty<std::shared_ptr<const OrderedMap<std::uint32_t, SectionModel>>> Sections;
    EventProperty<std::shared_ptr<const OrderedMap<std::uint32_t, LessonModel>>> Lessons;

    std::uint32_t CurrentSectionId() const { return currentSectionId; }
    void SetCurrentSectionId(std::uint32_t id);
    std::uint32_t CurrentLessonId = 0;

    void UpdateSections(bool next);
    void UpdateLessons(bool next);
    // `callback` runs with the fresh profile held; `failed` when the fetch yields nothing.
    void UpdateProfile(std::function<void()> callback = nullptr,
                       std::function<void()> failed = nullptr);
    void UpdateProgress(std::function<void()> callback = nullptr);

    int SectionsPage() const { return sectionsPage; }
    int LessonsPage() const { return lessonsPage; }
    bool SectionsLoading() const { return sectionsLoading; }
    bool LessonsLoading() const { return lessonsLoading; }

protected:
    void OnCreated() override;

private:
    platform::FrameTask RefreshAfterAnHour(std::function<void()> refresh);
    void RestartRefresh(platform::TaskId& task, std::function<void()> refresh);

    std::uint32_t currentSectionId = 0;
    int sectionsPage = 0;
    int lessonsPage = 0;
    bool sectionsLoading = false;
    bool lessonsLoading = false;
    platform::TaskId sectionsRefresh = 0;
    platform::TaskId lessonsRefresh = 0;
    platform::TaskId progressRefresh = 0;
};
