/*
 * Drives the section screen from opening a section to drawing its lessons. SectionInit tells
 * DataContainer which section is current and asks it for lessons; the container's change signal
 * leads to ChangeLessonsValue, which copies the set into the lessons property, whose callback
 * draws it through RenderLessons. Container subscriptions last as long as the screen, while the
 * property is replaced for each section. The screen also keeps the ids of purchases under way,
 * because the entries that started them may be recycled.
 */
#include "content/SectionUI.h"

#include <string>
#include <utility>

#include "content/LessonPanel.h"
#include "data/DataContainer.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Object.h"
#include "ui/ScreenTitle.h"
#include "ui/StoreKeys.h"

void SectionUI::Instantiate() {
    ScreenView<SectionUI>::Instantiate();
    poolObjects.clear();
}

std::string SectionUI::FirstVisitKey(std::int64_t profileId, std::uint32_t sectionId) {
    return StoreKeys::SectionFirstVisit(profileId, sectionId);
}

void SectionUI::SectionInit(const SectionModel& sectionModel) {
    model = sectionModel;
    DataContainer* container = DataContainer::Instance.Get();
    // The id must reach the container before UpdateLessons is called below, as that call names no
    // section itself.
    if (container != nullptr) {
        container->SetCurrentSectionId(model.id);
    }
    // A new property leaves the previous section's render callback behind. Reusing the old one
    // would add a further callback with each opened section and draw every change several times.
    lessons = std::make_shared<EventProperty<LessonSet>>();
    const Profile* holder = Profile::Instance.Get();
    // Without a profile the flag is kept under profile id 0.
    firstVisit.emplace(FirstVisitKey(holder != nullptr ? holder->Id() : 0, model.id));
    viewContainer.Start();
    if (container != nullptr && !containerSet.Active()) {
        // One subscription for the life of the screen.
        containerSet = Subscription::To(*container, &DataContainer::Lessons,
                                        [weak = platform::Weak<SectionUI>(this)](const LessonSet&) {
                                            if (SectionUI* screen = weak.Get()) {
                                                screen->ChangeLessonsValue();
                                            }
                                        });
        FollowUnavailable(*container, &DataContainer::LessonsUnavailable);
        progressFetched = Subscription::To(*container, &DataContainer::ProgressFetched,
                                           [weak = platform::Weak<SectionUI>(this)](bool) {
                                               if (SectionUI* screen = weak.Get()) {
                                                   screen->Refresh();
                                               }
                                           });
    }
    // Attached before the request below, so a set that arrives during that call is drawn as well.
    lessons->AddOnPropertyChange([this](const LessonSet& set) { RenderLessons(set); });
    if (container != nullptr) {
        container->UpdateLessons(false);
    }
    sectionVideo.Start(model);
    sectionHead.Start(model);
    if (ScreenTitle* windowTitle = title.Get()) {
        windowTitle->SetTitle(model.title.empty() ? kTitle : model.title);
    }
    // The flag is set even when there is no ModalUI to show the dialog, so the introduction gets
    // one chance per profile and section.
    if (!firstVisit->Value()) {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->VideoModalInit(
                model.title, kFirstVisitDescription,
                [] {
                    if (ModalUI* host = ModalUI::Instance.Get()) {
                        host->HideUI();
                    }
                },
                model.logo.path);
        }
        firstVisit->SetValue(true);
    }
}

void SectionUI::OnShown() {
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->EnsureProgress();
    }
    StartTask(AskAgainForLessons());
}

platform::FrameTask SectionUI::AskAgainForLessons() {
    // A section being opened is set up right after the switch that shows the screen, and asks
    // for its own first page then; only a section shown again without that (back from a
    // lesson) is left whose page could not be had.
    co_await platform::NextFrame();
    DataContainer* container = DataContainer::Instance.Get();
    // The lessons property is null until a section has been opened, so a first showing asks for
    // nothing here.
    if (container != nullptr && lessons && container->LessonsUnavailable.Value()) {
        viewContainer.ShowLoader(true);
        container->UpdateLessons(false);
    }
}

void SectionUI::OnHidden() {
    CatalogueScreen<SectionUI, LessonPanel>::OnHidden();
    // The stopped tasks can no longer call EndPurchase, and an id left behind would make
    // PurchaseInFlight report that lesson as busy for good.
    purchasesInFlight.clear();
}

bool SectionUI::PurchaseInFlight(std::uint32_t lessonId) const {
    return purchasesInFlight.count(lessonId) > 0;
}

void SectionUI::StartPurchase(std::uint32_t lessonId, platform::FrameTask task) {
    // Marked before the task starts, so a task that calls EndPurchase while starting still finds
    // its id to remove.
    purchasesInFlight.insert(lessonId);
    StartTask(std::move(task));
}

void SectionUI::EndPurchase(std::uint32_t lessonId) {
    purchasesInFlight.erase(lessonId);
}

void SectionUI::ShowLessonOpened(std::uint32_t lessonId) {
    // Both looks of the entry (grid and list), whichever entry shows the lesson now.
    for (LessonPanel* look : GetObject().GetComponentsInChildren<LessonPanel>(true)) {
        if (look->Id == lessonId) {
            // Refills the look from the model it already holds, without drawing the whole list
            // again.
            look->Init(look->model, 0);
        }
    }
}

void SectionUI::ChangeLessonsValue() {
    if (!lessons) {
        return;
    }
    DataContainer* container = DataContainer::Instance.Get();
    // With no container the value is a null set, which RenderLessons draws as an empty list.
    lessons->SetValue(container != nullptr ? container->Lessons.Value() : LessonSet());
}

// Draws the held set directly instead of going through SetValue, since the progress has changed
// and not the set. Does nothing before a section is opened.
void SectionUI::Refresh() {
    if (lessons) {
        RenderLessons(lessons->Value());
    }
}

void SectionUI::HANDLER_OnScroll(platform::Vec2) {
    DataContainer* container = DataContainer::Instance.Get();
    if (container != nullptr && PagedScroll::AtEnd(scrollRect)) {
        container->UpdateLessons(true);
    }
}

void SectionUI::RenderLessons(const LessonSet& set) {
    // A named empty map lets the conditional below yield a const reference on both sides, so
    // choosing between them copies no lessons.
    static const OrderedMap<std::uint32_t, LessonModel> none;
    RenderEntries(PoolManager::kLessonPool, set ? *set : none,
                  [](LessonPanel& panel, const auto& lesson, std::size_t position) {
                      // Lessons are numbered from 1 in the order shown.
                      panel.Init(lesson.second, static_cast<std::int32_t>(position) + 1);
                  });
}
