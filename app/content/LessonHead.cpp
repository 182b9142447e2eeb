/*
 * Makes the back button redraw the section's entries before switching, so they are current when
 * that screen returns.
 */
#include "content/LessonHead.h"

#include "content/SectionUI.h"
#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HomeManagerUI.h"

void LessonHead::Start(const LessonModel&) {
    Bind(prevStateButton, [] {
        if (SectionUI* section = SectionUI::Instance.Get()) {
            section->Refresh();
        }
        HomeManagerUI::menuManager->GoToPreviousScreen();
    });
}
