/*
 * Fills the lesson screen from one LessonModel and answers its being shown and hidden. LessonInit
 * copies the model, then feeds that copy to the content, the head, the title and the player;
 * OnHidden later reports the lesson from the same copy. The player is held weakly and checked
 * before use, so the screen still opens without one.
 */
#include "content/LessonUI.h"

#include "analytics/AnalyticsComponent.h"
#include "content/GamesState.h"
#include "content/GamesUI.h"
#include "content/VideoPlayerController.h"
#include "data/DataContainer.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HomeManagerUI.h"
#include "ui/PagedScroll.h"
#include "ui/ScreenTitle.h"
#include "ui/StoreKeys.h"

std::string LessonUI::FirstVisitKey(std::int64_t profileId, std::uint32_t lessonId) {
    return StoreKeys::LessonFirstVisit(profileId, lessonId);
}

void LessonUI::LessonInit(const LessonModel& lessonModel) {
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->CurrentLessonId = lessonModel.id;
    }
    model = lessonModel;
    hasLesson = true;
    const Profile* holder = Profile::Instance.Get();
    // The flag is rebuilt for each lesson opened, since its key joins the profile and the lesson.
    // With no profile the id 0 stands in, so that visit is kept apart from those of other ids.
    firstVisit.emplace(FirstVisitKey(holder != nullptr ? holder->Id() : 0, model.id));
    lessonContent.Start(model);
    lessonHead.Start(model);
    if (ScreenTitle* windowTitle = title.Get()) {
        windowTitle->SetTitle(model.title.empty() ? LessonHead::kHeader : model.title);
    }
    VideoPlayerController* player = videoPlayerController.Get();
    if (player != nullptr) {
        player->ShowPoster(model.logo.path);
        player->Init(model.videoLink, false);
    }
    if (!firstVisit->Value()) {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            // The flag is set only by watching: closing the dialog with Back leaves it unset,
            // so the invitation comes again at the next opening.
            modal->VideoModalInit(
                model.title, kFirstVisitDescription,
                [weakPlayer = platform::Weak<VideoPlayerController>(player),
                 flag = *firstVisit]() mutable {
                    if (VideoPlayerController* shown = weakPlayer.Get()) {
                        shown->HANDLER_Play();
                    }
                    // The dialog's action runs after LessonInit has returned, so it owns a copy of
                    // the flag: opening another lesson replaces firstVisit, but not this copy.
                    flag.SetValue(true);
                },
                "");
        }
    }
    Bind(gamesButton, *this, &LessonUI::OpenGames);
}

void LessonUI::OpenGames() {
    HomeManagerUI::menuManager->GoToScreenOfType<GamesState>();
    if (GamesUI* games = GamesUI::Instance.Get()) {
        games->GamesInit();
    }
}

void LessonUI::OnShown() {
    if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
        analytics->OnViewLesson();
    }
}

void LessonUI::OnHidden() {
    if (!hasLesson) {
        return;
    }
    if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
        analytics->OnLeaveLesson(model.title, model.id);
    }
    if (VideoPlayerController* player = videoPlayerController.Get()) {
        player->Stop();
    }
    PagedScroll::Rewind(scrollRect, scrolledObj);
}
