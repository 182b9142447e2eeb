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

    static platform::Weak<DataContainer> Instance;

    std::string TypeName() const override { return "DataContainer"; }

    template <class Model>
    using Catalogue = EventProperty<std::shared_ptr<const OrderedMap<std::uint32_t, Model>>>;

    Catalogue<SectionModel> Sections;
    Catalogue<LessonModel> Lessons;
    // Set after every first-page request: true when it failed (what is held, if anything,
    // is older). A screen stops its loader on true, and asks again when it is shown again.
    EventProperty<bool> SectionsUnavailable;
    EventProperty<bool> LessonsUnavailable;
    // Set after every progress fetch, to whether the held progress is now the user's own
    // (Profile::ProgressKnown): entries that depend on it draw themselves again.
    EventProperty<bool> ProgressFetched;

    std::uint32_t CurrentSectionId() const { return currentSectionId; }
    void SetCurrentSectionId(std::uint32_t id);
    std::uint32_t CurrentLessonId = 0;

    void UpdateSections(bool next);
    void UpdateLessons(bool next);
    // `callback` runs with the fresh profile held; `failed` when the fetch yields nothing.
    void UpdateProfile(std::function<void()> callback = nullptr,
                       std::function<void()> failed = nullptr);
    void UpdateProgress(std::function<void()> callback = nullptr);
    // Fetches the progress when the user's own is not held yet (a fetch failed, or none was
    // made) and no fetch is on its way: what a screen that shows progress calls when shown.
    void EnsureProgress();
    bool ProgressLoading() const { return progressLoading; }

    int SectionsPage() const { return sectionPaging.page; }
    int LessonsPage() const { return lessonPaging.page; }
    bool SectionsLoading() const { return sectionPaging.loading; }
    bool LessonsLoading() const { return lessonPaging.loading; }

protected:
    void OnCreated() override;

private:
    platform::FrameTask RefreshAfterAnHour(std::function<void()> refresh);
    void RestartRefresh(platform::TaskId& task, std::function<void()> refresh);

    // Where one paged set stands: the last page asked for, whether a page is on its way,
    // and the task that reads the first page again an hour later.
    struct Paging {
        int page = 0;
        bool loading = false;
        platform::TaskId refresh = 0;
    };

    // Asks for the first page again, or (`next`) the page after the last, and merges it into
    // `property`; `again` is the update the hourly refresh runs.
    template <class Model, class Fetch>
    void UpdatePaged(Catalogue<Model> DataContainer::*property, Paging DataContainer::*paging,
                     EventProperty<bool> DataContainer::*unavailable, bool next, Fetch fetch,
                     void (DataContainer::*again)(bool));

    std::uint32_t currentSectionId = 0;
    Paging sectionPaging;
    Paging lessonPaging;
    platform::TaskId progressRefresh = 0;
    bool progressLoading = false;
};
