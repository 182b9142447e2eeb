/*
 * Turns backend replies into state that the screens can observe. UpdateSections and UpdateLessons
 * hand their own property, paging record and flag to UpdatePaged, which checks whether a request
 * is due, starts it, merges the reply into a new map and publishes that. Profile and progress
 * replies are stored in the Profile component instead. The paged and progress callbacks hold only
 * a weak reference to the container and look it up again when the reply arrives. Catalogue and
 * progress updates also arm a delayed task that repeats them, and arming it again replaces the one
 * still waiting.
 */
#include "data/DataContainer.h"

#include "backend/Config.h"
#include "backend/RequestAPI.h"
#include "data/Profile.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "ui/SceneIndex.h"

platform::Weak<DataContainer> DataContainer::Instance;

namespace {

// Builds a fresh map and leaves `current` untouched, so whoever still holds the published pointer
// keeps a consistent set. With keepCurrent, held ids 1, 2 and a page of 2, 3 give 1, 2, 3, where 2
// stays in its place but takes the newer record. Without it the result is the page alone.
template <class Model>
std::shared_ptr<const OrderedMap<std::uint32_t, Model>> Merge(
    const std::shared_ptr<const OrderedMap<std::uint32_t, Model>>& current,
    const std::vector<Model>& page, bool keepCurrent) {
    auto next = std::make_shared<OrderedMap<std::uint32_t, Model>>();
    if (keepCurrent && current) {
        for (const auto& [id, model] : *current) {
            next->Add(id, model);
        }
    }
    for (const Model& model : page) {
        next->Add(model.id, model);
    }
    return next;
}

}  // namespace

void DataContainer::OnCreated() {
    // A second container removes itself and leaves the first registered; the early return keeps it
    // from taking over Instance.
    if (Instance && Instance.Get() != this) {
        platform::Destroy(*this);
        return;
    }
    Instance = this;
    // Publishes empty maps, so observers find a map rather than a null pointer before the first
    // reply.
    Sections.SetValue(std::make_shared<const OrderedMap<std::uint32_t, SectionModel>>());
    Lessons.SetValue(std::make_shared<const OrderedMap<std::uint32_t, LessonModel>>());
}

void DataContainer::SetCurrentSectionId(std::uint32_t id) {
    currentSectionId = id;
    // Only the page number goes back. The lessons held are not cleared here; the reply to a
    // successful UpdateLessons(false) replaces them.
    lessonPaging.page = 0;
    // Whether the earlier section's lessons could be had says nothing about this one's.
    if (LessonsUnavailable.Value()) {
        LessonsUnavailable.SetValue(false);
    }
}

void DataContainer::UpdateSections(bool next) {
    UpdatePaged(
        &DataContainer::Sections, &DataContainer::sectionPaging,
        &DataContainer::SectionsUnavailable, next,
        [](auto complete, int page) { return RequestAPI::GetAllSections(complete, page); },
        &DataContainer::UpdateSections);
}

void DataContainer::UpdateLessons(bool next) {
    // Copied now, so the request names the section current at the time of the call. The delayed
    // refresh calls UpdateLessons again and so reads the section current by then.
    const std::uint32_t sectionId = currentSectionId;
    UpdatePaged(
        &DataContainer::Lessons, &DataContainer::lessonPaging, &DataContainer::LessonsUnavailable,
        next,
        [sectionId](auto complete, int page) {
            return RequestAPI::GetLessonsBySectionId(complete, sectionId, page);
        },
        &DataContainer::UpdateLessons);
}

// Takes pointers to members rather than references, so that the callbacks can reach the fields
// through the weak reference once the container is known to be alive.
template <class Model, class Fetch>
void DataContainer::UpdatePaged(Catalogue<Model> DataContainer::*property,
                                Paging DataContainer::*paging,
                                EventProperty<bool> DataContainer::*unavailable, bool next,
                                Fetch fetch, void (DataContainer::*again)(bool)) {
    Paging& state = this->*paging;
    const auto& held = (this->*property).Value();
    const std::size_t count = held ? held->Count() : 0;
    // Pages count from 0, so a full set up to page p holds (p + 1) * 20 records. On page 0, 20
    // held records let page 1 be requested, while 13 end the paging; on page 1 the limit is 40.
    if (next && count < static_cast<std::size_t>(state.page * kPageSize + kPageSize)) {
        return;  // the last page was short: there is nothing more
    }
    if (state.loading) {
        return;  // one page request at a time; this call is dropped, not queued
    }
    state.loading = true;
    int page = 0;
    if (next) {
        // Advanced before the reply is known; a failed request takes the step back below.
        page = ++state.page;
    } else {
        state.page = 0;
    }
    platform::Weak<DataContainer> self(this);
    StartTask(fetch(
        [self, property, paging, unavailable, next,
         page](std::optional<std::vector<Model>> records) {
            DataContainer* container = self.Get();
            if (container == nullptr) {
                return;
            }
            Paging& done = container->*paging;
            // A later page is added to what is held, a first page replaces it. The step back is
            // taken only while the counter still stands at this request's page: if
            // SetCurrentSectionId has put it back to 0 meanwhile, a decrement would make it -1.
            if (records) {
                auto& target = container->*property;
                target.SetValue(Merge(target.Value(), *records, next));
            } else if (next && done.page == page) {
                // Ask for the same page again on the next scroll.
                --done.page;
            }
            done.loading = false;
            // A later page that failed leaves what is shown; a first page that failed leaves
            // nothing to show, and whoever waits for it must hear so.
            EventProperty<bool>& missing = container->*unavailable;
            // Success writes the flag only when it was true; a failed later page leaves it as it
            // was.
            if (records && missing.Value()) {
                missing.SetValue(false);
            } else if (!records && !next) {
                missing.SetValue(true);
            }
        },
        page));
    // Armed when the request starts, not when the reply comes. A call that returned early above
    // leaves the waiting refresh alone.
    RestartRefresh(state.refresh, [self, again] {
        if (DataContainer* container = self.Get()) {
            (container->*again)(false);
        }
    });
}

void DataContainer::UpdateProfile(std::function<void()> callback, std::function<void()> failed) {
    StartTask(RequestAPI::GetProfile([callback, failed](std::optional<ProfileModel> profile) {
        if (!profile) {
            // A refused token cannot be served any longer: back to the sign-in, as sign-out
            // does. Any other failure keeps the user here; its dialog is already shown.
            if (RequestAPI::LastFailureCode() == 401) {
                platform::World::Instance().LoadScene(SceneIndex::kAuthorization);
            }
            // Runs after a 401 too, when the scene load has already been requested.
            if (failed) {
                failed();
            }
            return;
        }
        // Without a Profile component the record is dropped, but `callback` still runs.
        if (Profile* holder = Profile::Instance.Get()) {
            holder->profile = std::move(*profile);
        }
        if (callback) {
            callback();
        }
    }));
}

void DataContainer::UpdateProgress(std::function<void()> callback) {
    Profile* holder = Profile::Instance.Get();
    // The id is 0 until a profile is held, so the profile has to be fetched before progress can be
    // requested for its user.
    std::int64_t profileId = holder != nullptr ? holder->Id() : 0;
    platform::Weak<DataContainer> self(this);
    progressLoading = true;
    StartTask(
        RequestAPI::GetProgress(profileId, [self, callback](std::optional<ProgressModel> progress) {
            // A failed fetch keeps the progress held before.
            Profile* holder = Profile::Instance.Get();
            if (progress && holder != nullptr) {
                holder->progress = std::move(*progress);
            }
            // Runs after success and failure alike, even when the container is gone, and before
            // progressLoading is cleared and ProgressFetched is set.
            if (callback) {
                callback();
            }
            if (DataContainer* container = self.Get()) {
                container->progressLoading = false;
                // Armed on the reply, unlike the paged sets. The repeat passes no callback, so the
                // caller's one runs once.
                container->RestartRefresh(container->progressRefresh, [self] {
                    if (DataContainer* c = self.Get()) {
                        c->UpdateProgress();
                    }
                });
                // Tells whether usable progress is held, not whether this fetch worked: after a
                // failure it is still true if the user's own progress was held before.
                container->ProgressFetched.SetValue(holder != nullptr && holder->ProgressKnown());
            }
        }));
}

void DataContainer::EnsureProgress() {
    const Profile* holder = Profile::Instance.Get();
    if (progressLoading || (holder != nullptr && holder->ProgressKnown())) {
        return;
    }
    UpdateProgress();
}

// `task` is the slot of one refresh, with 0 meaning none was started. Stopping the old task first
// keeps one timer per slot, so the full delay counts from the latest update.
void DataContainer::RestartRefresh(platform::TaskId& task, std::function<void()> refresh) {
    if (task != 0) {
        StopTask(task);
    }
    task = StartTask(RefreshAfterAnHour(std::move(refresh)));
}

// `refresh` is taken by value because the coroutine outlives the call that started it; a reference
// would dangle after the wait.
platform::FrameTask DataContainer::RefreshAfterAnHour(std::function<void()> refresh) {
    co_await platform::WaitSeconds(Config::Instance().refreshSeconds);
    refresh();
}
