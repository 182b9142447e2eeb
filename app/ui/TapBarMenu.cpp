/*
 * Switches the tab bar between tabs, keeping each button's look and its panel's visibility in
 * step. One live bar holds Instance, and selectedTap changes only after both tabs have been
 * updated.
 */
#include "ui/TapBarMenu.h"

#include "platform/core/Object.h"
#include "ui/ButtonTap.h"

platform::Weak<TapBarMenu> TapBarMenu::Instance;

void TapBarMenu::OnFirstFrame() {
    // A second bar removes its parent object, itself included, and leaves the first bar in place.
    if (Instance && Instance.Get() != this) {
        if (platform::Object* parent = GetObject().Parent()) {
            platform::Destroy(*parent);
        }
        return;
    }
    Instance = this;
    SetTab(selectedTap, true);
}

void TapBarMenu::SetTab(int index, bool selected) {
    if (index < 0) {
        return;
    }
    auto i = static_cast<std::size_t>(index);
    // Buttons and panels are checked separately, so the two lists may differ in length.
    if (i < tapButton.size()) {
        if (ButtonTap* button = tapButton[i].Get()) {
            selected ? button->Selected() : button->UnSelected();
        }
    }
    if (i < panelView.size()) {
        if (platform::Object* panel = panelView[i].Get()) {
            panel->SetActive(selected);
        }
    }
}

void TapBarMenu::SelectTab(int index) {
    if (index != selectedTap) {
        // The new tab first, so its controller is shown before the old one is hidden.
        SetTab(index, true);
        SetTab(selectedTap, false);
        selectedTap = index;
    }
    // Runs even when the tab was already selected, to close a panel opened over it.
    HidePanelsOver(index);
}

void TapBarMenu::HidePanelsOver(int index) {
    for (std::size_t i = 0; i < panelView.size(); ++i) {
        platform::Object* panel = panelView[i].Get();
        if (panel != nullptr && static_cast<int>(i) != index && panel->ActiveSelf()) {
            panel->SetActive(false);
        }
    }
}
