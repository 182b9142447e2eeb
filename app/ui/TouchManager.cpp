/*
 * Turns the first touch's phases into a shared flag that listeners reach through a static pointer.
 */
#include "ui/TouchManager.h"

#include "platform/core/Input.h"

std::shared_ptr<EventProperty<bool>> TouchManager::TouchActive =
    std::make_shared<EventProperty<bool>>();

void TouchManager::OnFirstFrame() {
    // A new property: handlers of the earlier one are not carried over.
    TouchActive = std::make_shared<EventProperty<bool>>();
    TouchActive->SetValue(false);
}

// Only touch 0 is read; frames without touches, and phases other than Began and Ended, leave the
// last value standing.
void TouchManager::OnFrame() {
    if (platform::Input::TouchCount() == 0) {
        return;
    }
    switch (platform::Input::GetTouch(0).phase) {
        case platform::TouchPhase::Began:
            TouchActive->SetValue(true);
            break;
        case platform::TouchPhase::Ended:
            TouchActive->SetValue(false);
            break;
        default:
            break;
    }
}
