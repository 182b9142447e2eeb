/*
 * Shows one lesson as a card and decides what a tap on it does. Init stores the model and fills
 * the labels, then UpdateProgressBar and UpdateStatus combine it with the user's profile.
 * Depending on that, a tap gives a moderation notice, asks for missing progress, buys the lesson
 * or opens it. A purchase runs from Buy through a profile refresh to SendPurchase. As a look can
 * be reused for another lesson meanwhile, purchaseGeneration tells its callbacks whether they
 * still belong to it.
 */
#include "content/LessonPanel.h"

#include <algorithm>
#include <optional>

#include "analytics/AnalyticsComponent.h"
#include "backend/Config.h"
#include "backend/ProgressModel.h"
#include "backend/RequestAPI.h"
#include "content/ContentLabels.h"
#include "content/LessonOpening.h"
#include "content/MyProgressBar.h"
#include "content/SectionUI.h"
#include "data/DataContainer.h"
#include "data/ImageUrl.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/FloatHashed.h"
#include "ui/HeldParts.h"
#include "ui/StoreKeys.h"
#include "ui/TapBarMenu.h"

namespace {

template <class T, class U>
bool Holds(const std::vector<T>& list, const U& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void LessonPanel::Init(const LessonModel& lesson, std::int32_t ordinalNumber) {
    // Whatever purchase this look had in flight belongs to what it showed before.
    buyRequest = false;
    // Callbacks that captured the earlier number no longer match, so they leave this look's flag
    // alone.
    ++purchaseGeneration;
    model = lesson;
    Id = lesson.id;
    SetTitle(lesson.title);
    SetDescription(lesson.description);
    SetLogo(lesson.logo.path);
    // Zero means no number was given, and the label keeps the text it has.
    if (ordinalNumber != 0) {
        SetOrdinalNumber(ordinalNumber);
    }
    // Both updates read what was stored above: the bar needs model.games and the status needs Id.
    UpdateProgressBar();
    UpdateStatus();
}

void LessonPanel::OnHidden() {
    // This look no longer waits for a purchase; one in flight goes on on the screen, which
    // keeps a second one for the same lesson from being sent meanwhile.
    buyRequest = false;
    ++purchaseGeneration;
}

void LessonPanel::UpdateProgressBar() {
    const float maxLevelCount = static_cast<float>(Config::Instance().maxLevelCount);
    const Profile* holder = Profile::Instance.Get();
    const std::int64_t profileId = holder != nullptr ? holder->Id() : 0;
    // A named vector, so that the reference below has something lasting to bind to when there is
    // no profile.
    const std::vector<std::string> noGames;
    const std::vector<std::string>& finishedGames =
        holder != nullptr ? holder->Progress().finishedGames : noGames;
    float progress = 0;
    float maxValue = 0;
    for (const GameModel& game : model.games) {
        // Levels are stored per profile and game, so two users of one device keep separate
        // progress.
        float level = FloatHashed(StoreKeys::GameLevel(profileId, game.uuid)).Value();
        level = std::min(level, maxLevelCount);
        // A finished game counts in full whatever level is stored here. With maxLevelCount at 10,
        // stored levels of 4 and 12 and a finished game at 3 give 4 + 10 + 10 = 24 out of 30.
        if (Holds(finishedGames, game.uuid)) {
            level = maxLevelCount;
        }
        progress += level;
        maxValue += maxLevelCount;
    }
    const double percent = ContentLabels::Percent(progress, maxValue);
    if (MyProgressBar* bar = progressBar.Get()) {
        bar->Init(progress, maxValue, ContentLabels::Passed(percent));
    }
}

// Works through the cases in order and stops at the first that fits: account status, unknown
// progress, lesson not owned, lesson open. The completion mark is set before them and so does not
// depend on which one applies.
void LessonPanel::UpdateStatus() {
    const Profile* holder = Profile::Instance.Get();
    const ProgressModel empty;
    const ProgressModel& progress = holder != nullptr ? holder->Progress() : empty;
    // The id is widened because the progress lists hold signed 64-bit ids.
    Complete(Holds(progress.finishedLessons, static_cast<std::int64_t>(Id)));
    const std::string status = holder != nullptr ? holder->Status() : std::string();
    // A missing profile matches neither status and is treated like an account that may not open
    // lessons.
    if (status != "ACTIVE" && status != "PENDING_MODERATION") {
        ProgressUnknown(false);
        if (auto* tap = GetObject().GetComponent<platform::Button>()) {
            Bind(tap->onClick, &LessonPanel::ShowModerationNotice);
        }
        return;
    }
    if (holder == nullptr || !holder->ProgressKnown()) {
        // Without the progress a lesson the user owns would look locked: neither a purchase
        // nor the lesson is offered until it is known.
        Lock(false);
        ProgressUnknown(true);
        if (auto* tap = GetObject().GetComponent<platform::Button>()) {
            Bind(tap->onClick, *this, &LessonPanel::AskForProgress);
        }
        return;
    }
    ProgressUnknown(false);
    // Reached only with known progress, so absence from the list really means that the lesson is
    // not owned.
    if (!Holds(progress.availableLessons, static_cast<std::int64_t>(Id))) {
        Lock(true);
        return;
    }
    Lock(false);
    if (auto* tap = GetObject().GetComponent<platform::Button>()) {
        Bind(tap->onClick, *this, &LessonPanel::OpenLessonAction);
    }
}

void LessonPanel::OpenLessonAction() {
    if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
        analytics->OnClickLesson(Title(), Id);
    }
    // Passes the model held since Init, so the lesson screen needs no lookup of its own.
    OpenLesson(model);
}

void LessonPanel::AskForProgress() {
    if (DataContainer* container = DataContainer::Instance.Get()) {
        container->EnsureProgress();
    }
    // Run at once so that the card changes from the missing text to the loading one, or to its
    // real state if the progress is already there.
    UpdateStatus();
}

void LessonPanel::ProgressUnknown(bool value) {
    if (platform::Object* panel = unknownPanel.Get()) {
        panel->SetActive(value);
    }
    // With the panel hidden, its text, spinner and button do not matter and are left as they were.
    if (!value) {
        return;
    }
    const DataContainer* container = DataContainer::Instance.Get();
    const bool loading = container != nullptr && container->ProgressLoading();
    // The spinner below follows the same flag, so it turns only while a request is running;
    // otherwise the text says that the progress is missing.
    HeldParts::SetText(unknownText, loading ? kProgressLoading : kProgressMissing);
    if (platform::Object* spinner = unknownSpinner.Get()) {
        spinner->SetActive(loading);
    }
    // The panel's button asks again just as the card's own tap does in this state.
    Bind(unknownPanelButton, *this, &LessonPanel::AskForProgress);
}

void LessonPanel::ShowModerationNotice() {
    ModalUI* modal = ModalUI::Instance.Get();
    if (modal == nullptr) {
        return;
    }
    modal->ErrorModalInit(
        kModerationNotice, std::nullopt,
        [] {
            // Both objects are looked up when the button is tapped, since that happens later and
            // either may be gone by then.
            if (TapBarMenu* tabs = TapBarMenu::Instance.Get()) {
                tabs->SelectTab(0);
            }
            if (ModalUI* host = ModalUI::Instance.Get()) {
                // A copy: closing the host replaces Escape while it runs.
                const std::function<void()> escape = host->Escape;
                escape();
            }
        },
        std::string(kToProfileText));
}

void LessonPanel::Lock(bool value) {
    if (platform::Object* lock = lockPanel.Get()) {
        lock->SetActive(value);
    }
    // One tap on the lock spends the coins, so the lock says how many.
    const std::string price = ContentLabels::Price(model.price);
    HeldParts::SetText(priceText, price);
    // An open lesson shows no price, and neither does a locked one whose price text is empty.
    HeldParts::SetActive(priceText, value && !price.empty());
    if (value) {
        Bind(lockPanelButton, *this, &LessonPanel::Buy);
    } else if (platform::Button* tap = lockPanelButton.Get()) {
        // Removes the purchase action left from a locked state, so an open lesson cannot be bought
        // through its lock.
        tap->onClick.RemoveAllListeners();
    }
}

void LessonPanel::Complete(bool value) {
    if (platform::Object* mark = completePanel.Get()) {
        mark->SetActive(value);
    }
}

// Refreshes the profile first and sends the purchase only when that succeeds. The flag is raised
// before the refresh so that a second tap during it does nothing.
void LessonPanel::Buy() {
    // The flag covers this look from the tap onwards, including the refresh, when the screen does
    // not yet know of a purchase. The screen's check after it covers requests already sent, also
    // from another look of the same lesson.
    if (buyRequest) {
        return;
    }
    // An entry drawn again while its lesson's purchase runs must not send a second one.
    if (const SectionUI* screen = SectionUI::Instance.Get();
        screen != nullptr && screen->PurchaseInFlight(Id)) {
        return;
    }
    DataContainer* container = DataContainer::Instance.Get();
    if (container == nullptr) {
        return;
    }
    buyRequest = true;
    // Raised first and then captured: from 4, this purchase becomes 5. If Init or OnHidden moves
    // the counter to 6 meanwhile, a callback carrying 5 neither sends the purchase nor touches the
    // flag.
    const std::uint64_t generation = ++purchaseGeneration;
    const platform::Weak<LessonPanel> weak(this);
    // A failed refresh sends no purchase, so the flag must not outlive it.
    container->UpdateProfile(
        [weak, generation] {
            if (LessonPanel* panel = weak.Get(); panel && panel->purchaseGeneration == generation) {
                panel->SendPurchase(generation);
            }
        },
        [weak, generation] {
            if (LessonPanel* panel = weak.Get(); panel && panel->purchaseGeneration == generation) {
                // Lets the user tap again after a failed refresh.
                panel->buyRequest = false;
            }
        });
}

void LessonPanel::SendPurchase(std::uint64_t generation) {
    SectionUI* screen = SectionUI::Instance.Get();
    // The look may have left the visible tree during the refresh, and a purchase is not started
    // from there.
    if (screen == nullptr || !GetObject().ActiveInHierarchy()) {
        // Nothing could host the purchase.
        buyRequest = false;
        return;
    }
    // Copied because the reply may arrive after Init has given this look another model.
    const std::uint32_t lessonId = model.id;
    const platform::Weak<LessonPanel> weak(this);
    // The section screen holds the request, so redrawing or hiding this entry does not stop it.
    screen->StartPurchase(lessonId,
                          RequestAPI::BuyLesson(
                              [weak, generation, lessonId](std::optional<ProgressModel> progress) {
                                  if (progress) {
                                      if (Profile* holder = Profile::Instance.Get()) {
                                          // Stored before the looks are told, because UpdateStatus
                                          // takes the available lessons from the profile. This
                                          // happens even if the tapped look is gone or shows
                                          // something else.
                                          holder->progress = *progress;
                                      }
                                  }
                                  // The entries may have been drawn again meanwhile: whichever
                                  // looks show the lesson now open up, not only the one that was
                                  // tapped.
                                  if (SectionUI* shown = SectionUI::Instance.Get()) {
                                      // Ended on failure too, so that a purchase that did not go
                                      // through can be tried again.
                                      shown->EndPurchase(lessonId);
                                      // A reply alone is not enough: the lesson must be in the
                                      // returned list before it is shown as open.
                                      if (progress && Holds(progress->availableLessons,
                                                            static_cast<std::int64_t>(lessonId))) {
                                          shown->ShowLessonOpened(lessonId);
                                      }
                                  }
                                  LessonPanel* panel = weak.Get();
                                  // If this look was reused or hidden, the flag may already belong
                                  // to a newer purchase and must not be cleared here.
                                  if (panel != nullptr && panel->purchaseGeneration == generation) {
                                      panel->buyRequest = false;
                                  }
                              },
                              lessonId));
}

std::string LessonPanel::Title() const {
    return HeldParts::TextOf(titleText);
}

void LessonPanel::SetTitle(const std::string& value) {
    HeldParts::SetText(titleText, value);
}

std::string LessonPanel::Description() const {
    return HeldParts::TextOf(descText);
}

void LessonPanel::SetDescription(const std::string& value) {
    HeldParts::SetText(descText, value);
}

std::int32_t LessonPanel::OrdinalNumber() const {
    // The number is kept in no field; it is read back out of the label's text.
    return ContentLabels::DigitsOf(HeldParts::TextOf(numberText));
}

void LessonPanel::SetOrdinalNumber(std::int32_t value) {
    HeldParts::SetText(numberText, ContentLabels::Ordinal(value));
}

void LessonPanel::SetLogo(const std::string& value) {
    if (ImageUrl* picture = logo.Get()) {
        picture->ShowUrl(value);
    }
}
