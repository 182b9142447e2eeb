#include "profile/GidUI.h"

#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/BackKey.h"
#include "ui/Bind.h"
#include "ui/TapBarMenu.h"

void GidUI::ShowUI() {
    // The first showing of the tab's panel prepares the tab's screens and enters this one
    // (a nested ShowUI); later ones find it as it was left.
    if (platform::Object* panel = GetObject().Parent(); panel != nullptr && !panel->ActiveSelf()) {
        panel->SetActive(true);
    }
    UIShowableHidable::ShowUI();
    if (platform::VerticalLayoutGroup* group = layoutGroup.Get()) {
        group->SetSpacing(kSpacing);
        group->SetLayoutVertical();
    }
}

void GidUI::OnFirstFrame() {
    Bind(goToProfileButton, *this, &GidUI::GoToProfile);
    // Shown over another tab the guide takes Back before that tab's history does.
    BackKey::SetHeldByOverlay(&typeid(GidUI), [self = platform::Weak<GidUI>(this)] {
        const GidUI* guide = self.Get();
        return guide != nullptr && guide->IsShownOverAnotherTab();
    });
}

void GidUI::OnFrame() {
    if (IsShownOverAnotherTab() && BackKey::PressedForOverlay()) {
        HideOverlay();
    }
}

void GidUI::GoToProfile() {
    if (TapBarMenu* bar = TapBarMenu::Instance.Get()) {
        bar->SelectTab(0);
    }
    HideOverlay();
}

bool GidUI::IsShownOverAnotherTab() const {
    const TapBarMenu* bar = TapBarMenu::Instance.Get();
    const platform::Object* panel = GetObject().Parent();
    if (bar == nullptr || panel == nullptr || bar->selectedTap < 0) {
        return false;
    }
    const auto selected = static_cast<std::size_t>(bar->selectedTap);
    return selected < bar->panelView.size() && bar->panelView[selected].Get() != panel;
}

void GidUI::HideOverlay() {
    if (platform::Object* panel = GetObject().Parent()) {
        panel->SetActive(false);
    }
}
