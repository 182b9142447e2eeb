// The video players through the real binary against medlearn-server's demo video: the
// section's video full screen in the main player, and the lesson's video in its place.
// libmpv plays in wall time, so the driver lets real time pass between frames.

#include <chrono>
#include <filesystem>
#include <iterator>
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

    // The music's volume now, or a negative value when no music plays.
    static double MusicVolume(AppProcess& app) {
        json music = app.Send({{"cmd", "audio"}}).value("music", json());
        return music.is_object() ? music.value("volume", -1.0) : -1.0;
    }

    static int Threads(const AppProcess& app) {
        auto tasks =
            std::filesystem::directory_iterator("/proc/" + std::to_string(app.Pid()) + "/task");
        return static_cast<int>(std::distance(begin(tasks), end(tasks)));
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

TEST_F(VideoE2eTest, TheSectionVideoPlaysFullScreenAndTheLessonVideoInPlace) {
    auto app = Launch();
    SignInBySms(*app, "9161600001");
    ExpectMainScene(*app);
    // A user whose documents passed, so the lessons open.
    auto profile = server->AdminGet("/profiles?phone=+79161600001");
    ASSERT_TRUE(profile.has_value());
    ASSERT_TRUE(
        server
            ->AdminPatch("/profiles/" + std::to_string(profile->value("id", std::int64_t{0})),
                         {{"status", "ACTIVE"}})
            .has_value());
    CloseDialogs(*app);
    ExpectOk(app->Tap(Named("HomeTabButton")));
    ExpectOk(app->WaitFor({{"text", "Фармакология"}}, 20));
    ExpectOk(app->Tap(AppProcess::Text("Фармакология")));
    ExpectOk(app->WaitFor({{"active", Named("LessonPanel(Pool)")}}, 20));
    CloseDialogs(*app);
    const double musicBefore = MusicVolume(*app);
    ASSERT_EQ(musicBefore, 1) << "the music plays before any video";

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
    EXPECT_EQ(MusicVolume(*app), 0) << "no music while the video plays";

    // Its full-screen button closes it.
    json hit = app->Tap(In("screenButton", "MainVideoPlayer"));
    EXPECT_NE(hit.value("hit", "").find("screenButton"), std::string::npos) << hit.dump();
    app->Frames(2);
    EXPECT_EQ(ScreenOrientation(*app), "portrait");
    EXPECT_EQ(app->Send({{"cmd", "screen"}}).value("width", 0), 390);
    EXPECT_FALSE(app->Get(In("controls", "MainVideoPlayer"))["node"].value("active", true));
    EXPECT_FALSE(Player(*app, "MainVideoPlayer").value("playing", true));
    EXPECT_TRUE(app->Get(Named("SectionUI"))["node"].value("active", false));
    EXPECT_EQ(MusicVolume(*app), musicBefore) << "the music comes back";

    // The first lesson: its first-visit dialog's button plays the video in its place.
    ExpectOk(app->Tap(Named("LessonPanel(Pool)")));
    ExpectOk(app->WaitFor({{"active", Named("LessonUI")}}, 20));
    ExpectOk(app->WaitFor({{"active", Named("videoModal")}}, 10));
    ExpectOk(app->Tap(In("button", "videoModal")));
    ASSERT_TRUE(RunUntil(
        *app, [&] { return Player(*app, "videoPlayerController").value("time", 0.0) >= 1; }, 30))
        << Player(*app, "videoPlayerController").dump();
    EXPECT_TRUE(Player(*app, "videoPlayerController").value("playing", false));
    const std::string path = app->Get(Named("videoPlayerController"))["node"].value("path", "");
    EXPECT_NE(path.find("LessonUI"), std::string::npos) << path;
    EXPECT_EQ(ScreenOrientation(*app), "portrait");
    EXPECT_EQ(MusicVolume(*app), 0);

    // Leaving the lesson stops it and gives the music back.
    ExpectOk(app->Send({{"cmd", "key"}, {"key", "back"}}));
    ExpectOk(app->WaitFor({{"active", Named("SectionUI")}}, 10));
    EXPECT_FALSE(Player(*app, "videoPlayerController").value("playing", true));
    EXPECT_EQ(Player(*app, "videoPlayerController").value("time", -1.0), 0);
    EXPECT_EQ(MusicVolume(*app), musicBefore);

    // Opened again while its video is slow to come: the ring turns, and leaving the lesson
    // then leaves no decoder thread behind.
    ExpectOk(app->WaitFor({{"idle", true}}, 20));
    int threadsBefore = 0;
    ASSERT_TRUE(RunUntil(
        *app,
        [&] {
            const int now = Threads(*app);
            const bool settled = now == threadsBefore;
            threadsBefore = now;
            return settled;
        },
        10));
    ASSERT_TRUE(server
                    ->AdminPost("/faults", {{"method", "GET"},
                                            {"path", "/media/video/demo.mp4"},
                                            {"times", 3},
                                            {"delayMs", 4000}})
                    .has_value());
    ExpectOk(app->Tap(Named("LessonPanel(Pool)")));
    ExpectOk(app->WaitFor({{"active", Named("LessonUI")}}, 20));
    ExpectOk(app->Tap(In("playButton", "videoPlayerController")));
    ExpectOk(app->WaitFor({{"active", In("loadingRing", "videoPlayerController")}}, 5));
    EXPECT_GT(Threads(*app), threadsBefore) << "libmpv's threads";
    ExpectOk(app->Send({{"cmd", "key"}, {"key", "back"}}));
    ExpectOk(app->WaitFor({{"active", Named("SectionUI")}}, 10));
    EXPECT_TRUE(RunUntil(
        *app, [&] { return Threads(*app) <= threadsBefore; }, 10))
        << Threads(*app) << " threads, " << threadsBefore << " before";
    EXPECT_EQ(MusicVolume(*app), musicBefore);
}

}  // namespace
