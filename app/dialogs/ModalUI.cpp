/*
 * Shows one dialog at a time on a single host and gives the Back key a meaning while that host is
 * visible. A public call passes a set-up lambda to ShowModal, which clears the panels, runs the
 * lambda to fill texts and bind buttons, then reveals the panel and the host. Set-up also replaces
 * Escape, the callback that OnFrame runs on Back, so the key follows the dialog on screen. Closing
 * goes through HideUI, and OnHidden resets that shared state. Screens learn through IsShown
 * whether to leave the key alone.
 */
#include "dialogs/ModalUI.h"

#include "backend/Config.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/DialogText.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/ContentSizeFitter.h"
#include "ui/AudioManager.h"
#include "ui/BackKey.h"
#include "ui/Bind.h"
#include "ui/ContentFit.h"
#include "ui/HeldParts.h"

// Weak, so it reads as empty once the host is destroyed; callers check Get() before use.
platform::Weak<ModalUI> ModalUI::Instance;

namespace {

using HeldParts::SetActive;
using HeldParts::SetText;

long long CurrentFrame() {
    return platform::Engine::Exists() ? platform::Engine::Current().frameCount : -1;
}

}  // namespace

bool ModalUI::IsShown() {
    const ModalUI* modal = Instance.Get();
    if (modal == nullptr) {
        return false;
    }
    // Example: Back closes the host in frame 120. The object is inactive at once, but
    // backHandledFrame is 120, so a screen asking later in that frame still gets true; in frame
    // 121 it gets false.
    return modal->GetObject().ActiveInHierarchy() || modal->backHandledFrame == CurrentFrame();
}

void ModalUI::OnFirstFrame() {
    // An Instance whose host was destroyed tests as empty, so a newly built host then takes its
    // place instead of removing itself.
    if (Instance && Instance.Get() != this) {
        // A scene loaded again built a second host; the first one, which survives scene
        // loads, stays.
        platform::Object* parent = GetObject().Parent();
        // The parent is the canvas built around the host; destroying the host alone would leave
        // that canvas behind. Returning right after keeps the copy from touching Instance or the
        // Back key hook.
        platform::Destroy(parent != nullptr ? *parent : GetObject());
        return;
    }
    Escape = [] {};
    Instance = this;
    // The screens ignore the Back key while a dialog is shown: the host runs Escape instead.
    BackKey::SetHeldByDialog(&ModalUI::IsShown);
    GetObject().MarkSurviveSceneLoads();
    HideAllModal();
    HideUI();
}

void ModalUI::OnFrame() {
    if (platform::Input::BackKeyDown() && GetObject().ActiveInHierarchy()) {
        // Stamped before Escape runs, because Escape may hide the host and IsShown must still
        // answer true for the rest of this frame.
        backHandledFrame = CurrentFrame();
        // Taken: a screen's handler that runs later in this frame must not act on it too.
        platform::Input::Instance().ConsumeBackKey();
        // A copy: closing the host replaces Escape while it runs.
        const std::function<void()> escape = Escape;
        // Calling an empty std::function throws, hence the test.
        if (escape) {
            escape();
        }
    }
}

void ModalUI::OnHidden() {
    // Drops the closed dialog's callback, and with it whatever the callback captured, so it cannot
    // run for a later dialog.
    Escape = [] {};
    SetActive(videoModalObject, false);
    SetActive(noConnectionModalObject, false);
    SetActive(loseModalObject, false);
    SetActive(winModalObject, false);
    SetActive(errorModalObject, false);
}

void ModalUI::HideAllModal() {
    for (const platform::Weak<platform::Object>* panel :
         {&videoModalObject, &noConnectionModalObject, &winModalObject, &loseModalObject,
          &errorModalObject, &promoModalObject, &promoResultModalObject, &gidModalObject}) {
        SetActive(*panel, false);
    }
}

void ModalUI::NormaliseFitters() {
    for (platform::ContentSizeFitter* fitter :
         GetObject().GetComponentsInChildren<platform::ContentSizeFitter>(true)) {
        fitter->SetLayoutVertical();
    }
}

void ModalUI::ShowModal(const platform::Weak<platform::Object>& panel,
                        const std::function<void()>& setUp, const char* sound) {
    HideAllModal();
    // Runs exactly once and before ShowModal returns, which is why the callers' lambdas may
    // capture their arguments by reference and move from them. The panel is still inactive here,
    // so it never appears with the texts of its previous use.
    setUp();
    SetActive(panel, true);
    if (AudioManager* audio = AudioManager::Instance.Get(); audio != nullptr && sound != nullptr) {
        audio->PlayOneShot(sound);
    }
    // Must follow set-up, since the new texts decide the sizes. The search includes inactive
    // objects because the host itself may not be shown until the next step.
    NormaliseFitters();
    ShowUI();
}

std::function<void()> ModalUI::CloseAction() {
    // Holds the host weakly, so a button or Back callback that outlives the host does nothing.
    return [self = platform::Weak<ModalUI>(this)] {
        if (ModalUI* modal = self.Get()) {
            modal->HideUI();
        }
    };
}

// An empty action is allowed and leaves a plain close. Since the close comes last, an action that
// shows another dialog on this host would see it hidden at once; such an action has to be bound
// alone, as the error dialog does.
std::function<void()> ModalUI::ThenClose(std::function<void()> action) {
    return [action = std::move(action), close = CloseAction()] {
        if (action) {
            action();
        }
        close();
    };
}

void ModalUI::SetPercent(const platform::Weak<platform::Text>& percentText,
                         std::optional<float> percent) {
    if (percent) {
        SetText(percentText, DialogText::PercentText(*percent));
    }
    // Presence decides, not the value: 0 percent is still shown, while nullopt hides the text left
    // from an earlier game.
    SetActive(percentText, percent.has_value());
}

void ModalUI::ErrorModalInit(const std::string& desc, const std::optional<std::string>& errorJson,
                             std::function<void()> buttonAction,
                             const std::optional<std::string>& buttonText) {
    ShowModal(errorModalObject, [&] {
        ErrorModal& dialog = errorModal;
        // Hidden first, so the button appears only when an action was passed.
        SetActive(dialog.button, false);
        SetText(dialog.descText, desc);
        if (buttonText) {
            SetText(dialog.buttonText, *buttonText);
        }
        if (buttonAction) {
            SetActive(dialog.button, true);
            // The action alone: it decides whether the dialog closes.
            Bind(dialog.button, std::move(buttonAction));
        } else {
            Bind(dialog.button, [] {});
        }
        // Raw error details need both a JSON text and a development build; otherwise the details
        // and their button are hidden.
        if (errorJson && Config::Instance().devBuild) {
            SetText(dialog.detailText, *errorJson);
            SetActive(dialog.detailButton, true);
            // Captures the weak text rather than the dialog record. Each press flips the text
            // between shown and hidden.
            Bind(dialog.detailButton, [detail = dialog.detailText] {
                if (platform::Text* text = detail.Get()) {
                    text->GetObject().SetActive(!text->GetObject().ActiveSelf());
                }
            });
        } else {
            SetActive(dialog.detailButton, false);
            SetActive(dialog.detailText, false);
        }
        Bind(dialog.closeButton, CloseAction());
        Escape = CloseAction();
    });
}

void ModalUI::NoConnectionModalInit(std::function<void()> action) {
    ShowModal(noConnectionModalObject, [&] {
        Bind(noConnectionModal.checkButtoon, ThenClose(std::move(action)));
        // Back only closes; the action runs from the button alone.
        Escape = CloseAction();
    });
}

void ModalUI::WinModal(const std::string& time, std::function<void()> backAction,
                       std::function<void()> retryAction, std::optional<float> percent) {
    ShowModal(
        winModalObject,
        [&] {
            SetText(winModal.timeText, time);
            SetPercent(winModal.percentText, percent);
            Bind(winModal.retryButton, ThenClose(std::move(retryAction)));
            // backAction is copied here because the Back key needs it again on the next line;
            // moving it would leave Escape with nothing but the close. retryAction has one user
            // and can be moved.
            Bind(winModal.backButton, ThenClose(backAction));
            Escape = ThenClose(backAction);
        },
        "WinSound");
}

void ModalUI::LoseModal(const std::string& time, std::function<void()> backAction,
                        std::function<void()> retryAction,
                        const std::optional<std::string>& correctAnswer,
                        std::optional<float> percent) {
    ShowModal(
        loseModalObject,
        [&] {
            SetText(loseModal.timeText, time);
            SetPercent(loseModal.percentText, percent);
            if (correctAnswer) {
                SetActive(loseModal.containerCorrectAnswer, true);
                SetText(loseModal.correctAnswerText, *correctAnswer);
            } else {
                // The panel is reused, so an answer shown after an earlier loss has to be hidden
                // explicitly.
                SetActive(loseModal.containerCorrectAnswer, false);
            }
            Bind(loseModal.retryButton, ThenClose(std::move(retryAction)));
            Bind(loseModal.backButton, ThenClose(backAction));
            Escape = ThenClose(backAction);
        },
        "LoseSound");
    // The fitting task needs an active host, so it starts once the host is shown.
    if (correctAnswer) {
        StartTask(FitCorrectAnswer());
    }
}

platform::FrameTask ModalUI::FitCorrectAnswer() {
    return ContentFit::Refresh(loseModal.containerCorrectAnswer);
}

void ModalUI::VideoModalInit(const std::string& title, const std::string& desc,
                             std::function<void()> action, const std::string& /*logoUrl*/) {
    ShowModal(videoModalObject, [&] {
        SetText(videoModal.titleText, title);
        SetText(videoModal.descText, desc);
        Bind(videoModal.button, ThenClose(std::move(action)));
        // Leaving with Back skips the action; only the button runs it.
        Escape = CloseAction();
    });
}

void ModalUI::PromoModal() {
    // Start binds the buttons and sets Escape itself, reaching this host through Instance.
    ShowModal(promoModalObject, [&] { promoModal.Start(); });
}

void ModalUI::PromoResultModal(const std::string& promo) {
    // Called from the entry dialog's submit button while the host is visible; ShowModal swaps the
    // panels without closing the host in between.
    ShowModal(promoResultModalObject, [&] { promoResultModal.Start(promo); });
}

void ModalUI::GidModal(BoolHashed gidViewed) {
    ShowModal(gidModalObject, [&] {
        // Mutable because SetValue acts on the lambda's own copy of the flag. The flag is set
        // before the guide opens, and the host closes last.
        Bind(gidModal.checkButton, [gidViewed, close = CloseAction()]() mutable {
            gidViewed.SetValue(true);
            DialogHooks::ShowGuideView();
            close();
        });
        // Back leaves the flag as it was, so the invitation comes again next time.
        Escape = CloseAction();
    });
}
