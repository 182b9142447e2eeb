#pragma once

#include <string>

#include "backend/AnswerModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Object;
class Outline;
class Text;
class Toggle;
}  // namespace platform
class ImageUrl;

// One answer of a quiz question: its text and picture, ticked by tapping it, and after the
// answer its mark of right or wrong; a hint may strike it out as wrong.
class AnswerPanel : public platform::Component {
public:
    enum class AnswerState { Wrong = 0, Correct = 1, Selected = 2, UnSelect = 3, Disabled = 4 };

    AnswerPanel();

    std::string TypeName() const override { return "AnswerPanel"; }

    platform::Weak<platform::Text> answerText;
    platform::Weak<ImageUrl> image;
    platform::Weak<platform::Object> promtMark;
    platform::Weak<platform::Object> wrongMark;
    platform::Weak<platform::Object> correctMark;
    platform::Weak<platform::Outline> outline;
    // The panel's own toggle, found when the panel is created.
    platform::Weak<platform::Toggle> toggle;

    // Shows `model`, not ticked, ready to be ticked.
    void AnswerInit(const AnswerModel& model);
    AnswerState State() const { return state; }
    void SetState(AnswerState value);
    // Bound to the toggle's change.
    void HANDLER_ToggleChange(bool isOn);
    std::string Text() const;
    bool IsTicked() const;
    void SetInteractable(bool value);

    static const char* StateName(AnswerState value);

protected:
    void OnCreated() override;

private:
    AnswerState state = AnswerState::UnSelect;
};
