#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/GameModel.h"
#include "backend/LessonModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Image;
class Object;
class Sprite;
class Text;
}  // namespace platform
class MyProgressBar;

// One entry of the games list, on the root of a pooled game entry. The entry's own button
// is its tap area; the lock panel lies over it, so a locked game cannot be opened.
class GamePanel : public platform::Component {
public:
    // What an entry shows for one kind of game, and the picture it names.
    struct Kind {
        const char* gameType;
        const char* type;
        const char* title;
        const char* description;
        const char* picture;
    };
    static const Kind kBalda;
    static const Kind kQuiz;
    static constexpr const char* kPlay = "Играть";
    static constexpr const char* kPlayAgain = "Играть снова";

    std::string TypeName() const override { return "GamePanel"; }

    // Fills the entry for `game` of `lesson`, shown at place `gameIndex` (from 1): its kind,
    // the levels reached, the completion mark, and the lock or the tap that opens the game.
    void Init(const GameModel& game, const LessonModel& lesson, std::int32_t gameIndex);
    void Lock(bool value);

    std::string Title() const;
    void SetTitle(const std::string& value);
    std::string Type() const;
    void SetType(const std::string& value);
    // Empty, and writes ignored, for an entry without a description.
    std::string Description() const;
    void SetDescription(const std::string& value);

    // "{0} из {1} Пройдено": the levels reached, not capped, as the shortest number that
    // reads back the same («3», «2.5»).
    static std::string LevelText(float level, std::int32_t maxLevelCount);
    // The kind of `gameType`, or none for a type the application does not know.
    static const Kind* KindOf(const std::string& gameType);

    platform::Weak<MyProgressBar> progressBar;
    platform::Weak<platform::Text> titleText;
    platform::Weak<platform::Text> descText;
    platform::Weak<platform::Text> typeText;
    platform::Weak<platform::Image> logo;
    platform::Weak<platform::Text> startButtonText;
    platform::Weak<platform::Object> lockPanel;
    platform::Weak<platform::Object> completeObject;
    GameModel model;

private:
    void KeepTemplate();
    void ShowKind(const Kind* kind);
    void OpenGame();

    LessonModel lessonModel;
    std::int32_t gameIndex = 0;
    // What the template showed, for games of a kind the application does not know: an entry
    // taken back from the pool must not keep the kind of the game it showed before.
    std::string templateType;
    std::string templateTitle;
    std::string templateDescription;
    std::shared_ptr<platform::Sprite> templatePicture;
    bool templateKept = false;
};
