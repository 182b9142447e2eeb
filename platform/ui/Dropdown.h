#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class Object;

// A choice among options; a tap opens a popup list above everything, a tap on an option
// picks it (onValueChanged fires when the value changes) and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Dropdown"; }
    void OnCreated() override;
    void OnHidden() override;
    void OnPointerClick(const PointerEvent& e) override;

    std::vector<std::string> options;
    int Value() const { return value; }
    void SetValue(int index);  // notifies when it changes
    void SetValueWithoutNotify(int index);
    void SetOptions(std::vector<std::string> newOptions);

    void Show();  // opens the popup list
    void Hide();
    bool IsExpanded() const;

    Event<int> onValueChanged;
    Weak<Text> captionText;

private:
    void RefreshCaption();
    int value = 0;
    Weak<Object> popup;
};

}  // namespace platform
