/*
 * Turns pointer movement over a cell into a selected letter. Entering or leaving leads to
 * TouchedByDrag, which adds the letter to the word that all cells share in BaldaGame and then
 * marks the cell as selected. SetState keeps the state, the colours and `interactable` in step,
 * while `IsOn` passes the selection on to its listeners. LetterInit has to run before a cell is
 * used in a level.
 */
#include "games/LetterPanel.h"

#include "games/BaldaGame.h"
#include "platform/automation/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TouchManager.h"

namespace {

void RegisterSummaryOnce() {
    // A static local is initialised once, so cells made later skip the registration.
    static const bool registered = [] {
        platform::Inspector::RegisterSummary<LetterPanel>(
            [](const LetterPanel& c, nlohmann::json& out) {
                out["state"] = LetterPanel::StateName(c.State());
            });
        return true;
    }();
    (void)registered;
}

}  // namespace

// Registered with the first cell made, so every inspection meets a summary.
LetterPanel::LetterPanel() {
    RegisterSummaryOnce();
}

const char* LetterPanel::StateName(LetterState value) {
    switch (value) {
        case LetterState::Selected:
            return "Selected";
        case LetterState::UnSelect:
            return "UnSelect";
        case LetterState::Disabled:
            return "Disabled";
    }
    return "UnSelect";
}

void LetterPanel::LetterInit(const std::string& value) {
    letter = value;
    if (platform::Text* text = letterText.Get()) {
        text->SetText(letter);
    }
    // Cleared for the new level, so SetColorIndex has to be called after LetterInit.
    colorIndex = 0;
    SetState(LetterState::UnSelect);
    // A fresh property drops the listeners of the previous level; without it each new letter would
    // add one more handler to the same cell.
    IsOn = EventProperty<bool>();
    IsOn.AddOnPropertyChange([this](const bool& on) { HANDLER_ToggleChange(on); });
    IsOn.SetValue(false);
}

// The found colour is read from `colorIndex` at this moment, so the index must be set before the
// cell becomes Disabled; changing it later repaints nothing.
void LetterPanel::SetState(LetterState value) {
    state = value;
    platform::Image* background = image.Get();
    platform::Text* text = letterText.Get();
    switch (value) {
        case LetterState::Selected:
            interactable = true;
            if (background != nullptr) {
                background->color = Theme::kCellSelected;
            }
            if (text != nullptr) {
                text->color = Theme::kCellSelectedLetter;
            }
            break;
        case LetterState::UnSelect:
            interactable = true;
            if (background != nullptr) {
                background->color = Theme::kCard;
            }
            if (text != nullptr) {
                text->color = Theme::kBody;
            }
            break;
        case LetterState::Disabled:
            interactable = false;
            if (background != nullptr) {
                // A level of more words than colours repeats them.
                background->color = colors[static_cast<std::size_t>(colorIndex) % colors.size()];
            }
            if (text != nullptr) {
                text->color = Theme::kWhite;
            }
            break;
    }
}

void LetterPanel::SetColorIndex(int index) {
    // A negative index would become a huge number in SetState's cast to size_t, so it counts as 0.
    colorIndex = index < 0 ? 0 : index;
}

void LetterPanel::HANDLER_ToggleChange(bool isOn) {
    SetState(isOn ? LetterState::Selected : LetterState::UnSelect);
}

// Stops further drags but keeps the state and colours, so a selected cell still looks selected.
void LetterPanel::DisableClick() {
    interactable = false;
}

void LetterPanel::EnableClick() {
    interactable = true;
    IsOn.SetValue(false);
    // Set directly as well, so a Disabled cell returns to UnSelect even if `IsOn` was already
    // false.
    SetState(LetterState::UnSelect);
}

void LetterPanel::OnPointerEnter(const platform::PointerEvent&) {
    TouchedByDrag();
}

// Leaving selects too: the cell where the touch began is selected as the finger leaves it,
// even when the touch was not known yet as the finger came down on it.
void LetterPanel::OnPointerExit(const platform::PointerEvent&) {
    TouchedByDrag();
}

void LetterPanel::TouchedByDrag() {
    // The first event that passes makes the cell Selected, so the exit that follows an enter stops
    // here and the letter joins the word once.
    if (!interactable || state != LetterState::UnSelect || !TouchManager::TouchActive ||
        !TouchManager::TouchActive->Value()) {
        return;
    }
    BaldaGame::selectedWord += letter;
    IsOn.SetValue(true);
    SetState(LetterState::Selected);
}
