#pragma once

#include <cstdint>
#include <string>

#include "backend/LessonModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform
class ImageUrl;
class MyProgressBar;

// One look (list or grid) of a lesson entry of the section screen. The look's own button is
// the entry's tap area; the lock panel lies over it, so taps on a locked entry reach the
// lock's button instead.
class LessonPanel : public platform::Component {
public:
    static constexpr const char* kModerationNotice =
        "Вы не прошли модерацию\nВам необходимо прикрепить новые фото…";
    static constexpr const char* kToProfileText = "Профиль";
    // Over an entry while nobody can tell whether its lesson is open.
    static constexpr const char* kProgressLoading = "Загружаем прогресс…";
    static constexpr const char* kProgressMissing =
        "Прогресс не загружен. Нажмите, чтобы повторить";

    std::string TypeName() const override { return "LessonPanel"; }

    // Fills the look for `lesson`: texts, logo, game progress, completion mark, and the lock
    // or the tap action the profile's status and progress call for. An ordinal of 0 keeps
    // the ordinal label. A purchase still pending from an earlier lesson is dropped.
    void Init(const LessonModel& lesson, std::int32_t ordinalNumber);
    // Shows the lock with the lesson's price and arms its purchase tap, or hides it.
    void Lock(bool value);
    void Complete(bool value);
    // Shows, over the entry, that the user's progress is not known yet (loading, or a fetch
    // that failed and a tap asks again), or hides that.
    void ProgressUnknown(bool value);

    std::string Title() const;
    void SetTitle(const std::string& value);
    // Empty, and writes ignored, for a look without a description.
    std::string Description() const;
    void SetDescription(const std::string& value);
    std::int32_t OrdinalNumber() const;
    void SetOrdinalNumber(std::int32_t value);
    // Clears the picture shown, then sets the URL.
    void SetLogo(const std::string& value);

    platform::Weak<MyProgressBar> progressBar;
    platform::Weak<platform::Text> titleText;
    platform::Weak<platform::Text> descText;
    platform::Weak<platform::Text> numberText;
    platform::Weak<ImageUrl> logo;
    platform::Weak<platform::Object> lockPanel;
    platform::Weak<platform::Button> lockPanelButton;
    // On the lock: what the purchase a tap on it makes costs (hidden for a free lesson).
    platform::Weak<platform::Text> priceText;
    platform::Weak<platform::Object> completePanel;
    platform::Weak<platform::Object> unknownPanel;
    platform::Weak<platform::Button> unknownPanelButton;
    platform::Weak<platform::Text> unknownText;
    platform::Weak<platform::Object> unknownSpinner;
    LessonModel model;
    // A purchase started from this look is in flight.
    bool buyRequest = false;
    std::uint32_t Id = 0;

protected:
    void OnHidden() override;

private:
    void UpdateProgressBar();
    void UpdateStatus();
    void OpenLessonAction();
    void AskForProgress();
    static void ShowModerationNotice();
    void Buy();
    void SendPurchase(std::uint64_t generation);

    // Changes whenever a purchase begins or this look moves on (a new lesson, the look
    // hidden), so a late answer clears only the flag of the look that still waits for it.
    std::uint64_t purchaseGeneration = 0;
};
