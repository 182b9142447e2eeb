/*
 * Draws one quiz answer and keeps its state. SetState is the single place that turns a state into
 * colours and marks; AnswerInit uses it to reset the panel for a new question, and the toggle's
 * handler uses it to follow taps. The tick itself lives in the toggle, apart from the state, so
 * code that changes one must consider the other.
 */
#include "games/AnswerPanel.h"

#include "data/ImageUrl.h"
#include "platform/automation/Inspector.h"
#include "platform/core/Object.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/HeldParts.h"
#include "ui/Theme.h"

namespace {

void RegisterSummaryOnce() {
    // A function-local static is initialised once, on the first call; later panels pass straight
    // through.
    static const bool registered = [] {
        platform::Inspector::RegisterSummary<AnswerPanel>(
            [](const AnswerPanel& c, nlohmann::json& out) {
                out["state"] = AnswerPanel::StateName(c.State());
            });
        return true;
    }();
    (void)registered;
}

}  // namespace

// Registered with the first panel made, so every inspection meets a summary.
AnswerPanel::AnswerPanel() {
    RegisterSummaryOnce();
}

const char* AnswerPanel::StateName(AnswerState value) {
    switch (value) {
        case AnswerState::Wrong:
            return "Wrong";
        case AnswerState::Correct:
            return "Correct";
        case AnswerState::Selected:
            return "Selected";
        case AnswerState::UnSelect:
            return "UnSelect";
        case AnswerState::Disabled:
            return "Disabled";
    }
    // Reached only by a value outside the enumeration, such as one cast from a number. With no
    // default label, compilers can warn when a new state lacks a case.
    return "UnSelect";
}

void AnswerPanel::OnCreated() {
    // A toggle assigned beforehand is kept; the lookup only fills an empty reference.
    if (!toggle) {
        toggle = GetObject().GetComponent<platform::Toggle>();
    }
}

void AnswerPanel::AnswerInit(const AnswerModel& model) {
    HeldParts::SetText(answerText, model.value);
    if (ImageUrl* picture = image.Get()) {
        // The picture of the question before never shows under this answer.
        picture->ShowUrl(model.image.path);
    }
    SetState(AnswerState::UnSelect);
    // Needed when the panel is reused: a Disabled state on the previous question has locked the
    // toggle, and SetState does not unlock it.
    SetInteractable(true);
    if (platform::Toggle* own = toggle.Get()) {
        // If this notifies the handler, the handler sets UnSelect again, which matches the state
        // already set above.
        own->SetIsOn(false);
    }
}

void AnswerPanel::SetState(AnswerState value) {
    state = value;
    // These starting values are the plain look, so UnSelect changes nothing and each other case
    // states only its differences.
    platform::Color outlineColor = Theme::kWhite;
    platform::Color textColor = Theme::kBody;
    bool wrong = false;
    bool correct = false;
    switch (value) {
        case AnswerState::Wrong:
            outlineColor = Theme::kAnswerWrong;
            wrong = true;
            break;
        case AnswerState::Correct:
            outlineColor = Theme::kPrimary;
            correct = true;
            break;
        case AnswerState::Selected:
            outlineColor = Theme::kPrimary;
            textColor = Theme::kPrimary;
            break;
        case AnswerState::UnSelect:
            break;
        // Looks like Wrong, but also unticks and locks the toggle further down.
        case AnswerState::Disabled:
            outlineColor = Theme::kAnswerWrong;
            wrong = true;
            break;
    }
    if (platform::Outline* border = outline.Get()) {
        border->effectColor = outlineColor;
    }
    if (platform::Text* text = answerText.Get()) {
        text->color = textColor;
        // Disabled leaves the font style as it is; the other states return it to normal, so a
        // reused panel does not keep a special style.
        if (value != AnswerState::Disabled) {
            text->SetFontStyle(platform::FontStyle::Normal);
        }
    }
    // Hidden on each state change, so a hint mark has to be shown after SetState, not before.
    HeldParts::SetActive(promtMark, false);
    HeldParts::SetActive(wrongMark, wrong);
    HeldParts::SetActive(correctMark, correct);
    if (value == AnswerState::Disabled) {
        if (platform::Toggle* own = toggle.Get()) {
            // Off without telling the handler, which would restore the plain look.
            own->SetIsOnWithoutNotify(false);
            own->interactable = false;
        }
    }
}

// Ticking gives Selected and unticking gives UnSelect, whatever the state was before; a toggle
// change after marking would therefore wipe a Wrong or Correct look.
void AnswerPanel::HANDLER_ToggleChange(bool isOn) {
    SetState(isOn ? AnswerState::Selected : AnswerState::UnSelect);
}

std::string AnswerPanel::Text() const {
    return HeldParts::TextOf(answerText);
}

// Reads the toggle and not the state, so an answer already marked Correct or Wrong still reports
// whether it was ticked. Without a toggle it is false.
bool AnswerPanel::IsTicked() const {
    const platform::Toggle* own = toggle.Get();
    return own != nullptr && own->IsOn();
}

// SetState locks the toggle only for Disabled; after Wrong or Correct the caller uses this to stop
// further taps.
void AnswerPanel::SetInteractable(bool value) {
    if (platform::Toggle* own = toggle.Get()) {
        own->interactable = value;
    }
}
