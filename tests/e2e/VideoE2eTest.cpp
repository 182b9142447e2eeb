// The video players through the real binary against medlearn-server's demo video: the
// section's video full screen in the main player, and the lesson's video in its place.
// libmpv plays in wall time, so the driver lets real time pass between frames.

#include <chrono>
#include <thread>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;

class VideoE2eTest : public AppServerFixture {
protected:
    static json Component(const json& node, const std::string& type) {
        for (const json& component : node.value("components", json::array())) {
            if (component.value("type", "") == type) {
                return component;
            }
        }
        return json();
    }

    // The player's own summary: playing, time, length.
    static json Player(AppProcess& app, const std::string& name) {
        return Component(app.Get(Named(name))["node"], "VideoPlayer");
    }

    static std::string ScreenOrientation(AppProcess& app) {
        return app.Send({{"cmd", "screen"}}).value("orientation", "");
    }

    // Frames run in real time until `done` holds; false after `seconds`.
    static bool RunUntil(AppProcess& app, const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            app.Frames(3);
        }
        return true;
    }

    // The music's volume now, or a negative value when this build plays no music.
    static double MusicVolume(AppProcess& app) {
        json music = app.Send({{"cmd", "audio"}}).value("music", json());
        return music.is_object() ? music.value("volume", -1.0) : -1.0;
    }

    static void CloseDialogs(AppProcess& app) {
        for (int i = 0; i < 4; ++i) {
            app.Frames(10);
            if (!app.Get(Named("ModalUI"))["node"].value("active", false)) {
                return;
            }
            app.Send({{"cmd", "key"}, {"key", "back"}});
        }
    }
};

TEST_F(VideoE2eTest, TheSectionVideoPlaysFullScreenAndClosesBackToPortrait) {
    auto app = Launch();
    SignInBySms(*app, "9161600001");
    ExpectMainScene(*app);
    CloseDialogs(*app);
    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));
    ExpectOk(app->WaitFor({{"active", Named("LessonPanel(Pool)")}}, 20));
    CloseDialogs(*app);
    const double musicBefore = MusicVolume(*app);

    EXPECT_FALSE(app->Get(In("controls", "MainVideoPlayer"))["node"].value("active", true))
        << "closed until a video plays";
    ExpectOk(app->Tap(Named("videoButton")));
    ExpectOk(app->WaitFor({{"active", Named("videoModal")}}, 10));
    ExpectOk(app->Tap(In("button", "videoModal")));
    ExpectOk(app->WaitFor({{"active", In("controls", "MainVideoPlayer")}}, 10));
    EXPECT_EQ(ScreenOrientation(*app), "landscape");
    EXPECT_EQ(app->Send({{"cmd", "screen"}}).value("width", 0), 844);

    // It plays: the player's time and the label advance in real time.
    ASSERT_TRUE(RunUntil(
        *app, [&] { return Player(*app, "MainVideoPlayer").value("time", 0.0) >= 2; }, 30))
        << Player(*app, "MainVideoPlayer").dump();
    const json player = Player(*app, "MainVideoPlayer");
    EXPECT_TRUE(player.value("playing", false));
    EXPECT_GT(player.value("length", 0.0), 19);
    const std::string label = TextOf(*app, In("time", "MainVideoPlayer"));
    EXPECT_EQ(label.substr(0, 3), "0:0") << label;
    EXPECT_NE(label.substr(0, 4), "0:00") << label;
    if (musicBefore >= 0) {
        EXPECT_EQ(MusicVolume(*app), 0) << "no music while the video plays";
    }

    // Its full-screen button closes it.
    json hit = app->Tap(In("screenButton", "MainVideoPlayer"));
    EXPECT_NE(hit.value("hit", "").find("screenButton"), std::string::npos) << hit.dump();
    app->Frames(2);
    EXPECT_EQ(ScreenOrientation(*app), "portrait");
    EXPECT_EQ(app->Send({{"cmd", "screen"}}).value("width", 0), 390);
    EXPECT_FALSE(app->Get(In("controls", "MainVideoPlayer"))["node"].value("active", true));
    EXPECT_FALSE(Player(*app, "MainVideoPlayer").value("playing", true));
    EXPECT_TRUE(app->Get(Named("SectionUI"))["node"].value("active", false));
    if (musicBefore >= 0) {
        EXPECT_EQ(MusicVolume(*app), musicBefore) << "the music comes back";
    }
}

}  // namespace
