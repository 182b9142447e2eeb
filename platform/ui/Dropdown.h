#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class Object;

// A choice among options; a tap opens a popup list above everything (a canvas of its own
// at UiTheme::popupSortOrder, a root object named "<name>List" with rows "Item <i>"); a
// tap on an option picks it (onValueChanged fires when the value changes) and closes the
// list, a tap outside it closes it. Values are clamped to the options.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Dropdown() { DeclareHooks(Hooks::Hidden); }
    std::string TypeName() const override { return "Dropdown"; }
    void OnPointerClick(const PointerEvent& e) override;

    std::vector<std::string> options;
    int Value() const { return value; }
    void SetValue(int index);  // notifies when it changes
    void SetValueWithoutNotify(int index);
    void SetOptions(std::vector<std::string> newOptions);

    void Show();  // opens the popup list
    void Hide();
    bool IsExpanded() const;
    // The open popup's root object, if any.
    Object* Popup() const { return popup.Get(); }

    Event<int> onValueChanged;
    Weak<Text> captionText;

protected:
    void OnCreated() override;
    void OnHidden() override;
    // Keeps the caption in step with `options` changed in place.
    void OnFrame() override;

private:
    void RefreshCaption();
    int Clamped(int index) const;
    int value = 0;
    Weak<Object> popup;
};

}  // namespace platform
