/*
 * Holds a screen's title and sends it to the window when shown, or at once if changed while shown.
 */
#include "ui/ScreenTitle.h"

#include "platform/render/AppHost.h"

void ScreenTitle::SetTitle(std::string value) {
    title = std::move(value);
    if (onDisplay) {
        platform::AppHost::SetScreenTitle(title);
    }
}

void ScreenTitle::OnShown() {
    onDisplay = true;
    platform::AppHost::SetScreenTitle(title);
}

void ScreenTitle::OnHidden() {
    onDisplay = false;
}
