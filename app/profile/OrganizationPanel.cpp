/*
 * Fills one search result entry from its organization and passes taps on.
 */
#include "profile/OrganizationPanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"

void OrganizationPanel::Init(const OrganizationModel& organization,
                             std::function<void(const std::string&)> action) {
    model = organization;
    if (platform::Text* label = text.Get()) {
        label->SetText(model.title);
    }
    // The code is captured by value, so a tap does not read the panel's model.
    Bind(button, [action = std::move(action), code = model.inviteCode] {
        if (action) {
            action(code);
        }
    });
}
