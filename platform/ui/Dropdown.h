#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class Object;
class Image;
class ScrollRect;

// A choice among options; a tap opens a popup list above everything (a canvas of its own
// at UiTheme::popupSortOrder, a root object named "<name>List" with rows "Item <i>"); a
// tap on an option picks it (onValueChanged fires when the value changes) and closes the
// list, a tap outside it closes it. Values are clamped to the options.
// With the keyboard focus: Space or Enter opens the list; while open, Up and Down move the
// highlighted row (shown in the selection colour, scrolled into view), Enter picks it, the
// Back key (Escape) and Tab close the list without a change. Losing the focus closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Dropdown() { DeclareHooks(Hooks::Hidden); }
    std::string TypeName() const override { return "Dropdown"; }
    void OnPointerClick(const PointerEvent& e) override;
    bool OnKey(const KeyPress& press) override;
    void OnFocusLost() override;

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
    // The row the keyboard would pick while the list is open.
    int Highlighted() const { return highlighted; }
    // The dropdown whose list is open, if any (at most one is).
    static Dropdown* Expanded();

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
    void Highlight(int index);
    int value = 0;
    int highlighted = 0;
    Weak<Object> popup;
    Weak<ScrollRect> popupScroll;
    std::vector<Weak<Image>> rows;  // the open list's row backgrounds
};

}  // namespace platform
