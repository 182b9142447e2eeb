/*
 * Shows the games of the current lesson. GamesInit copies the lesson out of the data container,
 * fills the header and video panel, and puts the games into a new property whose listener,
 * RenderGames, turns them into pooled entries. While the screen is shown, a subscription runs
 * GamesInit again when the container's lessons change. Hiding the screen cancels that
 * subscription, and Refresh draws the held games again without loading the lesson anew.
 */
#include "content/GamesUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "backend/Config.h"
#include "content/GamePanel.h"
#include "data/DataContainer.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"
#include "ui/PagedScroll.h"
#include "ui/PoolManager.h"
#include "ui/PooledEntries.h"

void GamesUI::GamesInit() {
    DataContainer* container = DataContainer::Instance.Get();
    const std::uint32_t lessonId = container != nullptr ? container->CurrentLessonId : 0;
    const auto& lessons = container != nullptr ? container->Lessons.Value() : nullptr;
    const LessonModel* found = lessons ? lessons->Find(lessonId) : nullptr;
    if (found != nullptr) {
        // A copy, so the screen keeps its lesson when the container later publishes another set.
        lessonModel = *found;
    } else {
        platform::Log::Warning("GamesInit: lesson " + std::to_string(lessonId) +
                               " is not among the section's lessons");
        lessonModel = LessonModel();
        // The blank model keeps the id asked for but has no games, so the screen falls back to an
        // empty list.
        lessonModel.id = lessonId;
    }
    gamesHead.Start(lessonModel);
    HeldParts::SetText(videoPanelHeader, lessonModel.title);
    Bind(videoPanel, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });

    // A new property drops the listener of the previous run; adding to the old one would render
    // the list once per GamesInit so far.
    games = std::make_shared<EventProperty<std::vector<GameModel>>>();
    viewContainer.Start(ViewType::List);
    games->AddOnPropertyChange([this](const std::vector<GameModel>& list) { RenderGames(list); });
    // Set last, after the listener and the view container are ready, because this is what renders
    // the entries.
    games->SetValue(lessonModel.games);
}

void GamesUI::Refresh() {
    // There is no property before the first GamesInit, and so nothing to draw.
    if (games) {
        RenderGames(games->Value());
    }
}

void GamesUI::RenderGames(const std::vector<GameModel>& list) {
    // A game without the levels a whole run needs is not offered; the index counts the games
    // shown, so the entries and the analytics events number them as the user sees them.
    const std::size_t levelsNeeded =
        static_cast<std::size_t>(std::max(Config::Instance().maxLevelCount, 0));
    // These pointers reach into `list`, which must stay unchanged until Refill has returned. With
    // maxLevelCount at 10, a game with 9 levels is left out; a negative count is raised to 0
    // first, as the unsigned cast would make it huge and drop them all.
    std::vector<const GameModel*> playable;
    for (const GameModel& game : list) {
        if (game.levels.size() >= levelsNeeded) {
            playable.push_back(&game);
        }
    }
    PooledEntries::Refill(poolObjects, PoolManager::kGamePool, playable, looks,
                          [this](GamePanel& panel, const GameModel* game, std::size_t position) {
                              panel.Init(*game, lessonModel,
                                         static_cast<std::int32_t>(position) + 1);
                          });
    viewContainer.RenderPermanent(poolObjects);
    HeldParts::SetActive(emptyNote, poolObjects.empty());
}

void GamesUI::OnShown() {
    if (DataContainer* container = DataContainer::Instance.Get()) {
        // The weak reference lets a late notification pass without effect once the screen is gone.
        containerLessons = Subscription::To(*container, &DataContainer::Lessons,
                                            [weak = platform::Weak<GamesUI>(this)](const auto&) {
                                                if (GamesUI* screen = weak.Get()) {
                                                    screen->GamesInit();
                                                }
                                            });
    }
    Refresh();
}

void GamesUI::OnHidden() {
    containerLessons.Cancel();
    PagedScroll::Rewind(scrollRect, scrolledObj);
}
