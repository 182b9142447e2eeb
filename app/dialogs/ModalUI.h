#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogs/ErrorModal.h"
#include "dialogs/GidModal.h"
#include "dialogs/LoseModal.h"
#include "dialogs/NoConnectionModal.h"
#include "dialogs/PromoModal.h"
#include "dialogs/PromoResultModal.h"
#include "dialogs/VideoModal.h"
#include "dialogs/WinModal.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "ui/BoolHashed.h"
#include "ui/UIShowableHidable.h"

// The one host of every dialog: an overlay above the screens of both scenes that shows
// one dialog at a time and owns the Back key while it is visible.
// (Declared here so every screen can call it; the dialog records live beside it.)
class ModalUI : public UIShowableHidable {
public:
    static platform::Weak<ModalUI> Instance;

    std::string TypeName() const override { return "ModalUI"; }

    void ErrorModalInit(const std::string& desc,
                        const std::optional<std::string>& errorJson = std::nullopt,
                        std::function<void()> buttonAction = nullptr,
                        const std::optional<std::string>& buttonText = std::nullopt);
    void NoConnectionModalInit(std::function<void()> action);
    void WinModal(const std::string& time, std::function<void()> backAction,
                  std::function<void()> retryAction, std::optional<float> percent);
    void LoseModal(const std::string& time, std::function<void()> backAction,
                   std::function<void()> retryAction,
                   const std::optional<std::string>& correctAnswer, std::optional<float> percent);
    void VideoModalInit(const std::string& title, const std::string& desc,
                        std::function<void()> action, const std::string& logoUrl);
    void PromoModal();
    void PromoResultModal(const std::string& promo);
    void GidModal(BoolHashed gidViewed);

    // What the Back key does while the host is visible; never empty.
    std::function<void()> Escape = [] {};

    // True while the host's object is active (a dialog is shown), and for the rest of a frame
    // in which the Back key closed it, so that one press does not also navigate the screens.
    static bool IsShown();

    // Each dialog's controls, then the panel object that is shown and hidden (built by
    // ModalLayout). The types are named from the global scope: the operations above share
    // their names.
    ::VideoModal videoModal;
    platform::Weak<platform::Object> videoModalObject;
    ::NoConnectionModal noConnectionModal;
    platform::Weak<platform::Object> noConnectionModalObject;
    ::WinModal winModal;
    platform::Weak<platform::Object> winModalObject;
    ::LoseModal loseModal;
    platform::Weak<platform::Object> loseModalObject;
    ::ErrorModal errorModal;
    platform::Weak<platform::Object> errorModalObject;
    ::PromoModal promoModal;
    platform::Weak<platform::Object> promoModalObject;
    ::PromoResultModal promoResultModal;
    platform::Weak<platform::Object> promoResultModalObject;
    ::GidModal gidModal;
    platform::Weak<platform::Object> gidModalObject;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnHidden() override;

private:
    // The steps every dialog is shown by: hide all, set up, activate, sound, fit, show.
    void ShowModal(const platform::Weak<platform::Object>& panel,
                   const std::function<void()>& setUp, const char* sound = nullptr);
    void HideAllModal();
    // Every content-size fitting under the host, inactive ones included, fits at once.
    void NormaliseFitters();
    // A callback that hides this host (if it still exists when called).
    std::function<void()> CloseAction();
    // Runs `action` first, then hides this host.
    std::function<void()> ThenClose(std::function<void()> action);
    void SetPercent(const platform::Weak<platform::Text>& percentText,
                    std::optional<float> percent);
    platform::FrameTask FitCorrectAnswer();

    long long backHandledFrame = -1;
};
