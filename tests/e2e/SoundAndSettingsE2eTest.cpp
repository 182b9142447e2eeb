// Sound, the guide and the settings through the real binary against medlearn-server: the
// music from the start, clicks on taps, the sound switch kept across a restart, the guide's
// way to the profile from its tab and from its invitation, and signing out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppServerFixture.h"
#include "platform/store/PreferenceStore.h"

namespace {

using nlohmann::json;

constexpr const char* kSoundKey = "BOOL_HASHED_SoundIsMute";

bool IsActive(AppProcess& app, const json& target) {
    json answer = app.Get(target);
    return answer.value("ok", false) && answer["node"].value("active", false);
}

bool IsOn(AppProcess& app, const json& target) {
    json answer = app.Get(target);
    for (const json& component : answer["node"].value("components", json::array())) {
        if (component.value("type", "") == "Toggle") {
            return component.value("isOn", false);
        }
    }
    ADD_FAILURE() << "no toggle: " << answer.dump();
    return false;
}

// What the `audio` command reports: the music's volume (-1 without music) and the clips of
// the effects started since the last report.
struct Heard {
    double musicVolume = -1;
    std::vector<std::string> effects;
};

Heard Listen(AppProcess& app) {
    json answer = app.Send({{"cmd", "audio"}});
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    Heard heard;
    if (answer["music"].is_object()) {
        EXPECT_EQ(answer["music"].value("clip", ""), "BackMusic");
        heard.musicVolume = answer["music"].value("volume", -1.0);
    }
    for (const json& effect : answer.value("effects", json::array())) {
        heard.effects.push_back(effect.value("clip", ""));
    }
    return heard;
}

const std::vector<std::string> kClick{"ButtonSound"};
const std::vector<std::string> kSilence{};

// The paths of every button and toggle in the tree that would not click.
void CollectSilentControls(const json& node, std::vector<std::string>& silent) {
    bool control = false;
    bool clicks = false;
    for (const json& component : node.value("components", json::array())) {
        const std::string type = component.value("type", "");
        control = control || type == "Button" || type == "Toggle";
        clicks = clicks || type == "ButtonSoundTrigger";
    }
    if (control && !clicks) {
        silent.push_back(node.value("path", ""));
    }
    for (const json& child : node.value("children", json::array())) {
        CollectSilentControls(child, silent);
    }
}

class SoundAndSettingsE2eTest : public AppServerFixture {
protected:
    void SelectTab(AppProcess& app, const std::string& button, const std::string& screen) {
        ExpectOk(app.Tap(Named(button)));
        ExpectOk(app.WaitFor({{"active", Named(screen)}}, 10));
    }

    void SetSound(AppProcess& app, bool on) {
        ExpectOk(app.Send({{"cmd", "toggle"}, {"target", Named("muteToggle")}, {"on", on}}));
    }

    std::string StoredSoundFlag(AppProcess& app) {
        return app.Prefs()["prefs"].value(kSoundKey, "");
    }

    // The guide's last control lies below the fold of its scrolling column.
    void TapGuidesProfileButton(AppProcess& app) {
        ExpectOk(app.Send({{"cmd", "scroll"}, {"target", In("scroll", "GidUI")}, {"to", 0}}));
        app.Frames(2);
        json tapped = app.Tap(Named("goToProfileButton"));
        ExpectOk(tapped);
        EXPECT_EQ(tapped.value("hit", ""),
                  "MainCanvas/SafeArea/Tabs/GidTab/GidUI/scroll/Viewport/"
                  "layoutGroup/goToProfileButton");
        app.Frames(2);
    }
};

TEST_F(SoundAndSettingsE2eTest, MusicFromTheStartClicksAndTheSoundSwitchKeptAcrossARestart) {
    const std::filesystem::path data = workDir / "app-data";
    {
        auto app = Launch({}, data);
        ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 20));
        Heard start = Listen(*app);
        EXPECT_EQ(start.musicVolume, 1) << "the music plays from the start";
        ExpectOk(app->Send({{"cmd", "toggle"}, {"target", Named("policyToggle")}, {"on", true}}));
        EXPECT_EQ(Listen(*app).effects, kClick) << "a toggle of the sign-in screen clicks";

        SignInBySms(*app, "9160001401");
        ExpectMainScene(*app);
        DismissDialogs(*app);
        EXPECT_EQ(Listen(*app).musicVolume, 1) << "the music plays on in the main scene";

        SelectTab(*app, "SettingsTabButton", "SettingsUI");
        EXPECT_EQ(Listen(*app).effects, kClick) << "the tab button clicks";
        EXPECT_TRUE(IsOn(*app, Named("muteToggle")));
        SetSound(*app, false);
        Heard muted = Listen(*app);
        EXPECT_EQ(muted.musicVolume, 0);
        EXPECT_EQ(muted.effects, kClick) << "the tap that switches the sound off still clicks";
        EXPECT_EQ(StoredSoundFlag(*app), "True");
        SelectTab(*app, "HomeTabButton", "HomeUI");
        EXPECT_EQ(Listen(*app).effects, kSilence) << "no clicks with the sound off";

        // Every button and toggle built so far clicks, the pooled entries and dialogs too.
        SelectTab(*app, "ProfileTabButton", "ProfileUI");
        std::vector<std::string> silent;
        CollectSilentControls(app->Tree()["tree"], silent);
        EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
        EXPECT_EQ(app->Quit(), 0);
    }

    auto again = Launch({}, data);
    ExpectOk(again->WaitFor({{"active", Named("TapBarMenu")}}, 20));
    EXPECT_EQ(Listen(*again).musicVolume, 0) << "the choice survived the restart";
    DismissDialogs(*again);
    SelectTab(*again, "SettingsTabButton", "SettingsUI");
    EXPECT_FALSE(IsOn(*again, Named("muteToggle")));
    SetSound(*again, true);
    Heard loud = Listen(*again);
    EXPECT_EQ(loud.musicVolume, 1);
    EXPECT_EQ(loud.effects, kSilence) << "the tap that switches the sound on came before it";
    EXPECT_EQ(StoredSoundFlag(*again), "False");
}

TEST_F(SoundAndSettingsE2eTest, TheGuideLeadsToTheProfileAndSignOutForgetsOnlyTheToken) {
    const std::filesystem::path data = workDir / "app-data";
    // A level reached in a game, as the games store it.
    const std::string levelKey = "FLOAT_HASHED_Profile_7_Game_4b1d7c2e_LevelId";
    {
        std::filesystem::create_directories(data);
        platform::PreferenceStore store;
        ASSERT_TRUE(store.Open(data / "prefs.db"));
        store.SetString(levelKey, "3");
    }
    auto app = Launch({}, data);
    SignInBySms(*app, "9160001402");
    ExpectMainScene(*app);

    // The invitation comes after the upload reminder; its button shows the guide over the
    // profile tab, and the guide's profile button takes it away again.
    ExpectOk(app->WaitFor({{"active", Named("ProfileUI")}}, 20));
    for (int i = 0; i < 4 && !IsActive(*app, Named("gidModal")); ++i) {
        app->Send({{"cmd", "key"}, {"key", "back"}});
        app->Frames(10);
    }
    ASSERT_TRUE(IsActive(*app, Named("gidModal")));
    ExpectOk(app->Tap(In("checkButton", "gidModal")));
    ExpectOk(app->WaitFor({{"active", Named("GidUI")}}, 5));
    EXPECT_TRUE(IsActive(*app, Named("ProfileUI"))) << "the guide lies over the profile tab";
    EXPECT_FALSE(IsActive(*app, In("cercle", "GidTabButton"))) << "the guide tab is not selected";
    TapGuidesProfileButton(*app);
    EXPECT_FALSE(IsActive(*app, Named("GidUI")));
    EXPECT_TRUE(IsActive(*app, Named("ProfileUI")));
    EXPECT_EQ(app->Prefs()["prefs"].value("BOOL_HASHED_GID_VIEWED_TOGGLE", ""), "True");

    // From its own tab the button selects the profile tab.
    SelectTab(*app, "GidTabButton", "GidUI");
    EXPECT_TRUE(IsActive(*app, In("cercle", "GidTabButton")));
    TapGuidesProfileButton(*app);
    EXPECT_FALSE(IsActive(*app, Named("GidUI")));
    EXPECT_TRUE(IsActive(*app, Named("ProfileUI")));
    EXPECT_TRUE(IsActive(*app, In("cercle", "ProfileTabButton")));
    // The guide tab opens on the guide again.
    SelectTab(*app, "GidTabButton", "GidUI");

    // A view type and a sound choice of this user's, then sign-out.
    SelectTab(*app, "HomeTabButton", "HomeUI");
    ExpectOk(app->Tap(Named("viewButton")));
    SelectTab(*app, "SettingsTabButton", "SettingsUI");
    SetSound(*app, false);
    const json before = app->Prefs()["prefs"];
    ASSERT_TRUE(before.contains("ViewType_HASHED_viewType")) << before.dump();
    ExpectOk(app->Tap(Named("exitBtn")));
    ExpectOk(app->WaitFor({{"active", Named("LoginUI")}}, 10));
    EXPECT_TRUE(app->Send({{"cmd", "credential_keys"}})["keys"].empty());
    const json after = app->Prefs()["prefs"];
    EXPECT_EQ(after, before) << "only the token goes";
    EXPECT_EQ(after.value(levelKey, ""), "3");
    EXPECT_EQ(after.value(kSoundKey, ""), "True");
    EXPECT_EQ(Listen(*app).musicVolume, 0) << "the music plays on, as chosen, at the sign-in";
}

}  // namespace
