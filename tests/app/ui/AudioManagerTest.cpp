/*
 * Runs the sound manager against the process-wide audio player and checks it from outside: by the
 * player's current music, by the effects the player started, and by the objects named "Music: ..."
 * and "Audio: ..." in the object tree. The stored mute flag decides what a new manager does, and
 * later toggles write that flag back. Music starts only at the end of a frame, so a test steps at
 * least one frame between making a manager and expecting music. The last test drives the manager
 * through toggles and buttons instead of direct calls.
 */
#include "ui/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/media/AudioPlayer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "support/app/AppTestHarness.h"
#include "ui/ButtonSoundTrigger.h"

namespace {

// The stored text means muted, not sound on: "True" silences everything, so SetVolume(true) has to
// store "False".
constexpr const char* kSoundKey = "BOOL_HASHED_SoundIsMute";

// The player outlives each test, so it is closed before and after; otherwise music or started
// effects could leak into the next test.
class AudioManagerTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the harness already exists when the player
    // is closed and configured.
    AudioManagerTest() {
        player.Close();
        player.Configure({true});
    }
    // This body runs before the members are destroyed, so the player closes while the harness is
    // still alive.
    ~AudioManagerTest() override { player.Close(); }

    // The manager on a persistent object, as the start-up makes it.
    AudioManager& CreateManager(const std::string& objectName = "AppAudio") {
        AudioManager& manager = AudioManager::CreateOn(platform::Object::Create(objectName));
        // Without this frame the music would not have started yet, and player.Music() would still
        // be empty for the caller.
        harness.StepFrames(1);
        return manager;
    }

    // Every live object of that name in the tree.
    static std::vector<platform::Object*> Objects(const std::string& name) {
        std::vector<platform::Object*> found;
        for (platform::Object* root : platform::World::Instance().Roots()) {
            root->VisitSubtree(
                [&](const platform::Object& o) {
                    if (o.Name() == name) {
                        // The visitor hands out const references, while callers want to count and
                        // reach the objects as ordinary pointers; the walk itself starts from
                        // non-const roots.
                        found.push_back(const_cast<platform::Object*>(&o));
                    }
                },
                true);
        }
        return found;
    }

    // Taking the started effects also empties the player's list, so each call reports only the
    // clips started since the one before.
    std::vector<std::string> EffectClips() {
        std::vector<std::string> clips;
        for (const auto& effect : player.TakeStartedEffects()) {
            clips.push_back(effect.clip);
        }
        return clips;
    }

    AppTestHarness harness;
    platform::AudioPlayer& player = platform::AudioPlayer::Instance();
};

// What the stored flag means at start-up; anything but a true flag reads as sound on.
TEST_F(AudioManagerTest, TheStoredSoundFlagSetsTheMusicAndTheEffects) {
    struct Case {
        const char* stored;
        float musicVolume;
        bool effectsPlay;
    };
    // Case and surrounding spaces do not matter, so " true " mutes like "True". "1" is not a true
    // flag and leaves the music at volume 1 with effects playing.
    for (const Case& c : {Case{"True", 0, false}, Case{" true ", 0, false}, Case{"False", 1, true},
                          Case{"1", 1, true}, Case{"garbage", 1, true}}) {
        SCOPED_TRACE(c.stored);
        platform::PreferenceStore::Instance().SetString(kSoundKey, c.stored);
        AudioManager& manager = CreateManager();
        ASSERT_EQ(AudioManager::Instance.Get(), &manager);
        ASSERT_EQ(Objects("Music: BackMusic").size(), 1u);
        ASSERT_TRUE(player.Music());
        EXPECT_EQ(player.Music()->clip, "BackMusic");
        EXPECT_FLOAT_EQ(player.Music()->volume, c.musicVolume);

        manager.PlayOneShot("ButtonSound");
        manager.PlayOneShot("WinSound", 1, 1);
        EXPECT_EQ(Objects("Audio: ButtonSound").size(), c.effectsPlay ? 1u : 0u);
        const std::vector<std::string> expected =
            c.effectsPlay ? std::vector<std::string>{"ButtonSound", "WinSound"}
                          : std::vector<std::string>{};
        EXPECT_EQ(EffectClips(), expected);

        // The next case starts from nothing.
        platform::Destroy(manager.GetObject());
        // The destroyed manager is only freed at the end of the frame, so the reference still
        // works here; the call must stay ahead of StepFrames. The music has its own object and
        // needs this stop of its own.
        manager.StopBackgroundMusic();
        harness.StepFrames(1);
        EXPECT_FALSE(player.Music());
        EXPECT_TRUE(Objects("Music: BackMusic").empty());
    }
}

TEST_F(AudioManagerTest, TheSoundToggleStoresTheChoiceAndSetsTheMusicAtOnce) {
    platform::PreferenceStore::Instance().SetString(kSoundKey, "True");
    AudioManager& manager = CreateManager();

    // The argument says whether sound is on, the opposite of the stored flag. Music that started
    // at volume 0 becomes audible without a restart or a frame step.
    manager.SetVolume(true);
    EXPECT_EQ(platform::PreferenceStore::Instance().GetString(kSoundKey), "False");
    EXPECT_FALSE(manager.SoundIsMute().Value());
    EXPECT_FLOAT_EQ(player.Music()->volume, 1);

    // An effect sounds from its own object while it plays, with the volume and pitch asked.
    manager.PlayOneShot("WinSound", 1, 0.5f);
    ASSERT_EQ(Objects("Audio: WinSound").size(), 1u);
    const auto started = player.TakeStartedEffects();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FLOAT_EQ(started[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(started[0].pitch, 1);
    // Turns the clip's length into frames at 60 a second. The cast drops a fraction of a frame,
    // and the two extra frames cover that and the removal of the object.
    harness.StepFrames(static_cast<int>(manager["WinSound"]->Length() * 60) + 2);
    EXPECT_TRUE(Objects("Audio: WinSound").empty()) << "gone once the clip has played";

    manager.SetVolume(false);
    EXPECT_EQ(platform::PreferenceStore::Instance().GetString(kSoundKey), "True");
    EXPECT_FLOAT_EQ(player.Music()->volume, 0);
    manager.PlayOneShot("ButtonSound");
    EXPECT_TRUE(EffectClips().empty());
}

TEST_F(AudioManagerTest, ASecondManagerInALoadedSceneStartsNoSecondMusic) {
    AudioManager& first = CreateManager();
    platform::World& world = platform::World::Instance();
    // The scene builder makes a second manager while the first one lives on; its object stays in
    // the scene, but it neither takes over Instance nor adds music.
    world.RegisterScene(1, [] { AudioManager::CreateOn(platform::Object::Create("SceneAudio")); });
    world.LoadScene(1);
    harness.StepFrames(2);

    EXPECT_EQ(AudioManager::Instance.Get(), &first) << "the first manager survived the load";
    EXPECT_EQ(Objects("SceneAudio").size(), 1u);
    EXPECT_EQ(Objects("Music: BackMusic").size(), 1u);
    ASSERT_TRUE(player.Music()) << "the music plays on across the load";

    // One stop through the first manager silences everything, which also shows that no second
    // music was left running.
    first.StopBackgroundMusic();
    harness.StepFrames(1);
    EXPECT_FALSE(player.Music());
    EXPECT_TRUE(Objects("Music: BackMusic").empty());
}

// The start-up's music waits for the end of the frame that shows the first screen; nothing
// opens the device before then, and a stop in between leaves it silent for good.
TEST_F(AudioManagerTest, TheMusicStartsAtTheEndOfTheFirstFrameUnlessStoppedBefore) {
    // CreateManager is avoided here because it steps a frame, and the state before that frame is
    // what matters.
    AudioManager& manager = AudioManager::CreateOn(platform::Object::Create("AppAudio"));
    EXPECT_FALSE(player.Music());
    EXPECT_EQ(player.DriverName(), "") << "the device opens only after the frame";
    harness.StepFrames(1);
    ASSERT_TRUE(player.Music());
    EXPECT_EQ(Objects("Music: BackMusic").size(), 1u);

    platform::Destroy(manager.GetObject());
    manager.StopBackgroundMusic();
    harness.StepFrames(1);
    ASSERT_FALSE(AudioManager::Instance);

    AudioManager& stopped = AudioManager::CreateOn(platform::Object::Create("AppAudio"));
    // The start is still pending at this point, so the stop has to cancel it. Three frames are
    // stepped to catch a start that comes late.
    stopped.StopBackgroundMusic();
    harness.StepFrames(3);
    EXPECT_FALSE(player.Music());
    EXPECT_TRUE(Objects("Music: BackMusic").empty());
}

TEST_F(AudioManagerTest, ButtonSoundTriggerClicksOnTapsAndOnBothToggleChanges) {
    CreateManager();
    // Empties the list of started effects so that the exact comparisons below count only clicks.
    player.TakeStartedEffects();
    platform::Object& toggleObject = platform::Object::Create("toggle", &harness.Screen());
    auto& toggle = toggleObject.AddComponent<platform::Toggle>();
    toggleObject.AddComponent<ButtonSoundTrigger>();
    platform::Object& buttonObject = platform::Object::Create("button", &harness.Screen());
    auto& button = buttonObject.AddComponent<platform::Button>();
    buttonObject.AddComponent<ButtonSoundTrigger>();

    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    EXPECT_EQ(EffectClips(), (std::vector<std::string>{"ButtonSound", "ButtonSound"}));

    // A screen binding its button again keeps the click.
    int taps = 0;
    // This clears every listener on onClick, yet the next tap still sounds, so the trigger's click
    // does not depend on that list.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&taps] { ++taps; });
    AppTestHarness::Click(platform::Weak<platform::Button>(button));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(EffectClips(), std::vector<std::string>{"ButtonSound"});

    // Without the trigger the control is silent again.
    platform::Destroy(*buttonObject.GetComponent<ButtonSoundTrigger>());
    harness.StepFrames(1);
    AppTestHarness::Click(platform::Weak<platform::Button>(button));
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(EffectClips().empty());
}

}  // namespace
