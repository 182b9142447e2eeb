#pragma once

#include <string>

#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class Object;
class Toggle;
}  // namespace platform

// The settings tab's screen: the sound switch and signing out.
class SettingsUI : public ScreenView<SettingsUI> {
public:
    std::string TypeName() const override { return "SettingsUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static SettingsUI& Build(platform::Object& parent);

    platform::Weak<platform::Button> exitBtn;
    // On means sound on: the music and every effect.
    platform::Weak<platform::Toggle> muteToggle;

protected:
    void OnFirstFrame() override;
    // The switch shows the stored choice without acting on it (the video player may have
    // changed the flag while the screen was away).
    void OnShown() override;

private:
    void HANDLER_SoundToggle(bool isOn);
    // Forgets the sign-in token, and only that, and starts over at the sign-in scene.
    void SignOut();
};
