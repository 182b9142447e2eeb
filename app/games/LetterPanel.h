#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/ui/PointerEvents.h"
#include "ui/EventProperty.h"
#include "ui/Theme.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// One cell of the word grid: its letter, and whether a drag has selected it, or its word was
// found (the cell then shows the word's colour and takes no drags until the next level).
// A finger held down selects the cell as it enters it or leaves it.
class LetterPanel : public platform::Component,
                    public platform::IPointerEnterHandler,
                    public platform::IPointerExitHandler {
public:
    enum class LetterState { Selected = 0, UnSelect = 1, Disabled = 2 };

    // The found colours, by the index of the word in its level.
    static constexpr const auto& colors = Theme::kFoundWords;

    LetterPanel();

    std::string TypeName() const override { return "LetterPanel"; }

    platform::Weak<platform::Text> letterText;
    platform::Weak<platform::Image> image;
    bool interactable = true;
    EventProperty<bool> IsOn;
    int colorIndex = 0;

    // A new letter: not selected, belonging to no word (index 0) until the layout says.
    void LetterInit(const std::string& letter);
    const std::string& Letter() const { return letter; }
    LetterState State() const { return state; }
    void SetState(LetterState value);
    void SetColorIndex(int index);
    void HANDLER_ToggleChange(bool isOn);
    void DisableClick();
    void EnableClick();

    void OnPointerEnter(const platform::PointerEvent& e) override;
    void OnPointerExit(const platform::PointerEvent& e) override;

    static const char* StateName(LetterState value);

private:
    void TouchedByDrag();

    std::string letter;
    LetterState state = LetterState::UnSelect;
};
