#include "content/SectionUI.h"

#include <string>

#include "content/LessonPanel.h"
#include "data/DataContainer.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/PoolManager.h"
#include "ui/PoolObject.h"

void SectionUI::Instantiate() {
    ScreenView<SectionUI>::Instantiate();
    poolObjects.clear();
}

std::string SectionUI::FirstVisitKey(std::int64_t profileId, std::uint32_t sectionId) {
    return "Profile_" + std::to_string(profileId) + "_Section_" + std::to_string(sectionId) +
           "_FirstVisit";
}

void SectionUI::SectionInit(const SectionModel& sectionModel) {
    model = sectionModel;
    DataContainer* container = DataContainer::Instance.Get();
    if (container != nullptr) {
        container->SetCurrentSectionId(model.id);
    }
    lessons = std::make_shared<EventProperty<LessonSet>>();
    const Profile* holder = Profile::Instance.Get();
    firstVisit.emplace(FirstVisitKey(holder != nullptr ? holder->Id() : 0, model.id));
    viewContainer.Start();
    if (container != nullptr && !subscribed) {
        // One subscription for the life of the screen.
        containerListener = container->Lessons.AddOnPropertyChange(
            [weak = platform::Weak<SectionUI>(this)](const LessonSet&) {
                if (SectionUI* screen = weak.Get()) {
                    screen->ChangeLessonsValue();
                }
            });
        subscribed = true;
    }
    lessons->AddOnPropertyChange([this](const LessonSet& set) { RenderLessons(set); });
    if (container != nullptr) {
        container->UpdateLessons(false);
    }
    sectionVideo.Start(model);
    sectionHead.Start(model);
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

void SectionUI::ChangeLessonsValue() {
    if (!lessons) {
        return;
    }
    DataContainer* container = DataContainer::Instance.Get();
    lessons->SetValue(container != nullptr ? container->Lessons.Value() : LessonSet());
}

void SectionUI::Refresh() {
    if (lessons) {
        RenderLessons(lessons->Value());
    }
}

void SectionUI::HANDLER_OnScroll(platform::Vec2) {
    platform::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr || scroll->VerticalNormalizedPosition() >= 0.01f) {
        return;
    }
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->UpdateLessons(true);
    }
}

void SectionUI::OnHidden() {
    if (platform::RectTransform* content = scrolledObj.Get()) {
        content->anchoredPosition.y = 0;
    }
    if (platform::ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
    }
}

void SectionUI::OnDestroyed() {
    if (DataContainer* container = DataContainer::Instance.Get(); container && subscribed) {
        container->Lessons.RemoveOnPropertyChange(containerListener);
    }
    subscribed = false;
}

void SectionUI::ClearPool() {
    // Last first: each entry then leaves its layout from the end of the children list.
    for (auto it = poolObjects.rbegin(); it != poolObjects.rend(); ++it) {
        if (PoolObject* pooled = it->Get()) {
            pooled->Return();
        }
    }
    poolObjects.clear();
}

void SectionUI::RenderLessons(const LessonSet& set) {
    ClearPool();
    if (set) {
        poolObjects.reserve(set->Count());
        std::int32_t ordinal = 1;
        for (const auto& [id, lesson] : *set) {
            PoolObject* entry = PoolManager::Get(PoolManager::kLessonPool);
            if (entry == nullptr) {
                continue;
            }
            for (LessonPanel* panel : lessonLooks.Of(*entry)) {
                panel->Init(lesson, ordinal);
            }
            poolObjects.emplace_back(entry);
            ++ordinal;
        }
    }
    viewContainer.Render(poolObjects);
}
