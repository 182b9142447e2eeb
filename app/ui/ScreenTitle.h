#pragma once

#include <string>

#include "platform/core/Component.h"

// The window's title while a screen is shown: "<title> — medlearn". Put on a screen's root
// by Parts::Title; the screen shown last names the window, dialogs leave it as it is.
class ScreenTitle : public platform::Component {
public:
    ScreenTitle() { DeclareHooks(platform::Hooks::Shown | platform::Hooks::Hidden); }
    std::string TypeName() const override { return "ScreenTitle"; }

    const std::string& Title() const { return title; }
    // A screen that shows one thing of many (a section) names it; the window follows at
    // once when the screen is on display.
    void SetTitle(std::string value);

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    std::string title;
    bool onDisplay = false;
};
