/*
 * Checks the sound switch of the settings screen against the stored mute flag and the audio
 * player. The player is a singleton, so each case closes and configures it again, stores its flag,
 * and only then creates the audio manager and the view that read it.
 */
#include "profile/SettingsUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/media/AudioPlayer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "support/app/AppTestHarness.h"
#include "ui/AudioManager.h"

namespace {

// The key stores whether the sound is muted, the opposite of what the switch shows: "True" means
// switched off.
constexpr const char* kSoundKey = "BOOL_HASHED_SoundIsMute";

TEST(SettingsUITest, TheSwitchShowsTheStoredChoiceAndSwitchesTheSound) {
    platform::AudioPlayer& player = platform::AudioPlayer::Instance();
    struct Case {
        std::optional<std::string> stored;
        bool shownOn;
    };
    // Only "True" mutes; "False", an unreadable value and a missing key all show the switch as on.
    for (const Case& c : {Case{"True", false}, Case{"False", true}, Case{"garbage", true},
                          Case{std::nullopt, true}}) {
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        player.Close();
        player.Configure({true});
        AppTestHarness app;
        platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
        if (c.stored) {
            prefs.SetString(kSoundKey, *c.stored);
        }
        AudioManager::CreateOn(platform::Object::Create("AudioManager"));
        SettingsUI& view = SettingsUI::Build(platform::UiFactory::Canvas("MainCanvas", 0));
        view.Instantiate();
        view.ShowUI();
        app.StepFrames(1);
        // Drops effects started while the screen was opening, so the count below covers the tap
        // alone.
        player.TakeStartedEffects();

        platform::Toggle& toggle = *view.muteToggle;
        EXPECT_EQ(toggle.IsOn(), c.shownOn);
        // Showing the choice changes nothing.
        EXPECT_EQ(prefs.HasKey(kSoundKey), c.stored.has_value());

        // Switching, as a tap does: the flag is stored at once and the music follows. The
        // tap clicks before the sound changes, so it is heard when the sound goes off.
        toggle.SetIsOn(!c.shownOn);
        EXPECT_EQ(prefs.GetString(kSoundKey), c.shownOn ? "True" : "False");
        ASSERT_TRUE(player.Music());
        EXPECT_FLOAT_EQ(player.Music()->volume, c.shownOn ? 0 : 1);
        // Going from on to off leaves one click, played before the mute; going from off to on
        // leaves none, as the click comes while still muted.
        EXPECT_EQ(player.TakeStartedEffects().size(), c.shownOn ? 1u : 0u);
        // Switching back covers the other direction, so each row checks both the muted and the
        // audible state.
        toggle.SetIsOn(c.shownOn);
        EXPECT_EQ(prefs.GetString(kSoundKey), c.shownOn ? "False" : "True");
        EXPECT_FLOAT_EQ(player.Music()->volume, c.shownOn ? 1 : 0);
    }
    player.Close();
}

}  // namespace
