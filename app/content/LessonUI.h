#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/LessonModel.h"
#include "content/LessonContent.h"
#include "content/LessonHead.h"
#include "platform/core/Weak.h"
#include "ui/BoolHashed.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class ContentSizeFitter;
class Object;
class RectTransform;
class ScrollRect;
}  // namespace platform
class ScreenTitle;
class VideoPlayerController;

// One lesson: its title, its video in the embedded player, the plan and the terms taken from
// its HTML body, and the button to its games. On a profile's first visit of the lesson a
// dialog invites them to watch the video.
class LessonUI : public ScreenView<LessonUI> {
public:
    static constexpr const char* kFirstVisitDescription = "Видео-урок";
    static constexpr const char* kGamesButtonText = "Игры";

    std::string TypeName() const override { return "LessonUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static LessonUI& Build(platform::Object& parent);

    // Opens `lessonModel` on the screen, which is shown already.
    void LessonInit(const LessonModel& lessonModel);
    // The lesson shown.
    const LessonModel& Model() const { return model; }

    // The first-visit flag's key for a profile and a lesson.
    static std::string FirstVisitKey(std::int64_t profileId, std::uint32_t lessonId);

    LessonContent lessonContent;
    LessonHead lessonHead;
    // The embedded player (never the main one).
    platform::Weak<VideoPlayerController> videoPlayerController;
    // The scroll view's content: every block of the screen sizes it in the frame's one
    // layout pass, so a lesson's plan and terms are whole as soon as they are shown.
    platform::Weak<platform::ContentSizeFitter> contentSizeFitter;
    platform::Weak<platform::Button> gamesButton;
    platform::Weak<platform::RectTransform> scrolledObj;
    platform::Weak<platform::ScrollRect> scrollRect;
    std::optional<BoolHashed> firstVisit;
    // The window's title: the lesson's own once one is set up.
    platform::Weak<ScreenTitle> title;

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void OpenGames();

    LessonModel model;
    // Set once LessonInit has run: hiding the screen before that has no lesson to report.
    bool hasLesson = false;
};
