/*
 * Fills one look of a section entry from a SectionModel and turns a tap on it into opening that
 * section. Init keeps a copy of the model because the tap comes later, and OpenSection hands that
 * copy to SectionUI. Title and count are not stored separately: their getters read the labels
 * back, so they are only as current as the last setter call.
 */
#include "content/SectionPanel.h"

#include "analytics/AnalyticsComponent.h"
#include "content/ContentLabels.h"
#include "content/SectionState.h"
#include "content/SectionUI.h"
#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/HomeManagerUI.h"

void SectionPanel::Init(const SectionModel& sectionModel) {
    model = sectionModel;
    Id = sectionModel.id;
    SetTitle(sectionModel.title);
    SetLogo(sectionModel.logo.path);
    SetCount(sectionModel.lessonCount);
    // Set, not added: a reused entry opens its section once per tap.
    Bind(button, *this, &SectionPanel::OpenSection);
    // Depends on SetCount having run above, since Count parses the label. Both states are written
    // either way, so an entry reused from an empty section becomes tappable again.
    const bool empty = Count() == 0;
    if (platform::Object* lock = lockPanel.Get()) {
        lock->SetActive(empty);
    }
    if (platform::Button* tap = button.Get()) {
        tap->interactable = !empty;
    }
}

void SectionPanel::OpenSection() {
    if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
        analytics->OnClickSection(Title(), Id);
    }
    // The switch comes first because SectionInit expects its screen to be shown already.
    HomeManagerUI::menuManager->GoToScreenOfType<SectionState>();
    if (SectionUI* screen = SectionUI::Instance.Get()) {
        screen->SectionInit(model);
    }
}

std::string SectionPanel::Title() const {
    return HeldParts::TextOf(titleText);
}

void SectionPanel::SetTitle(const std::string& value) {
    HeldParts::SetText(titleText, value);
}

std::int32_t SectionPanel::Count() const {
    return ContentLabels::DigitsOf(HeldParts::TextOf(countText));
}

void SectionPanel::SetCount(std::int32_t value) {
    HeldParts::SetText(countText, ContentLabels::LessonCount(value));
}

std::string SectionPanel::Logo() const {
    const ImageUrl* picture = logo.Get();
    return picture != nullptr ? picture->url.Value() : std::string();
}

void SectionPanel::SetLogo(const std::string& value) {
    if (ImageUrl* picture = logo.Get()) {
        picture->ShowUrl(value);
    }
}
