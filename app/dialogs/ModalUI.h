#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Weak.h"
#include "shell/BoolHashed.h"
#include "shell/UIShowableHidable.h"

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

    // True while the host's object is active (a dialog is shown).
    static bool IsShown();
};
