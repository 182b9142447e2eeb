/*
 * Turns off the screen's sleep timeout on the component's first frame.
 */
#include "shell/AppMain.h"

#include "platform/core/Screen.h"

void AppMain::OnFirstFrame() {
    platform::Screen::SetSleepTimeout(platform::Screen::kNeverSleep);
}
