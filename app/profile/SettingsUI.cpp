/*
 * Runs the settings screen. The controls are bound on the first frame, and the switch is set from
 * the stored flag each time the screen is shown. The flag records mute while the switch means
 * sound on, so the value is inverted both when read and when written.
 */
#include "profile/SettingsUI.h"

#include "platform/core/World.h"
#include "platform/store/CredentialStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/AudioManager.h"
#include "ui/Bind.h"
#include "ui/BoolHashed.h"
#include "ui/SceneIndex.h"
#include "ui/StoreKeys.h"

void SettingsUI::OnFirstFrame() {
    Bind(exitBtn, *this, &SettingsUI::SignOut);
    Bind(muteToggle, &platform::Toggle::onValueChanged, *this, &SettingsUI::HANDLER_SoundToggle);
}

void SettingsUI::OnShown() {
    // Without notifying: showing the stored choice changes nothing.
    if (platform::Toggle* toggle = muteToggle.Get()) {
        toggle->SetIsOnWithoutNotify(!BoolHashed(StoreKeys::kSoundIsMute).Value());
    }
}

void SettingsUI::HANDLER_SoundToggle(bool isOn) {
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        audio->SetVolume(isOn);
    } else {
        // Without a manager nothing plays; the choice still holds for the next start.
        BoolHashed(StoreKeys::kSoundIsMute).SetValue(!isOn);
    }
}

void SettingsUI::SignOut() {
    // The token goes before the scene is loaded, because the sign-in scene chooses its first
    // screen by whether a sign-in token is stored.
    platform::CredentialStore::Instance().DeleteKey(StoreKeys::kToken);
    platform::World::Instance().LoadScene(SceneIndex::kAuthorization);
}
