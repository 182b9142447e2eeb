#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/GameModel.h"
#include "backend/LessonModel.h"
#include "content/GamesHead.h"
#include "content/ViewContainer.h"
#include "platform/core/Weak.h"
#include "ui/EntryLooks.h"
#include "ui/EventProperty.h"
#include "ui/PoolObject.h"
#include "ui/ScreenView.h"
#include "ui/Subscription.h"

namespace platform {
class Button;
class ContentSizeFitter;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace platform
class GamePanel;

// The games of the lesson being viewed, always as a list: one entry per game that has the
// levels a run needs, with its kind, progress, lock or completion mark. A panel above the
// list leads back to the lesson's video.
class GamesUI : public ScreenView<GamesUI> {
public:
    std::string TypeName() const override { return "GamesUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static GamesUI& Build(platform::Object& parent);

    // Shows the games of the container's current lesson; called right after switching here,
    // and again whenever the container's lessons change while the screen is shown.
    void GamesInit();
    // Renders the games shown again, if any (levels, marks and locks are read anew).
    void Refresh();

    GamesHead gamesHead;
    platform::Weak<platform::ContentSizeFitter> contentSizeFitter;
    platform::Weak<platform::Button> videoPanel;
    platform::Weak<platform::Text> videoPanelHeader;
    ViewContainer viewContainer;
    // Shown under the list when the lesson offers no game.
    platform::Weak<platform::Object> emptyNote;
    platform::Weak<platform::RectTransform> scrolledObj;
    platform::Weak<platform::ScrollRect> scrollRect;
    // The entries taken from the pool, in display order.
    std::vector<platform::Weak<PoolObject>> poolObjects;
    // New for each GamesInit; its change renders the games.
    std::shared_ptr<EventProperty<std::vector<GameModel>>> games;
    LessonModel lessonModel;

    void RenderGames(const std::vector<GameModel>& list);

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    Subscription containerLessons;
    EntryLooks<GamePanel> looks;
};
