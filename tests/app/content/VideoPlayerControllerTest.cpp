#include "content/VideoPlayerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "content/CircleFillHandler.h"
#include "content/SectionVideoPlayback.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoServers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/app/AppTestHarness.h"
#include "ui/AudioManager.h"
#include "ui/BackKey.h"
#include "ui/Parts.h"

namespace {

using Mode = VideoPlayerController::ScreenMode;
using platform::ScreenOrientation;

TEST(VideoTimeText, ShowsWholeMinutesAndTwoDigitSeconds) {
    struct Case {
        double time;
        double length;
        const char* text;
    };
    for (const Case& c :
         {Case{65, 750, "1:05/12:30"}, Case{0, 750, "0:00/12:30"}, Case{0, 0, "0:00/0:00"},
          Case{59.99, 60, "0:59/1:00"}, Case{600.5, 3600, "10:00/60:00"}, Case{-3, 20, "0:00/0:20"},
          Case{std::numeric_limits<double>::quiet_NaN(), 20, "0:00/0:20"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VideoPlayerController::TimeText(c.time, c.length), c.text);
    }
}

TEST(CircleFillHandlerTest, FillsTheRingAndTurnsTheHandlerAndTheEdge) {
    AppTestHarness harness;
    struct Case {
        float fillValue;
        float fill;
        float handlerTurn;  // clockwise, as the engine draws it
        float edgeTurn;
    };
    // A quarter fills a quarter of the ring and turns both a quarter clockwise; empty, the
    // edge stands half a turn round.
    for (const Case& c : {Case{25, 0.25f, 90, 90}, Case{0, 0, 0, 180}, Case{100, 1, 360, -180}}) {
        SCOPED_TRACE(c.fillValue);
        platform::Object& ring = platform::Object::Create("ring");
        auto& handler = ring.AddComponent<CircleFillHandler>();
        platform::Image& fill = Parts::Icon(ring, "circleFillImage", "ring");
        handler.circleFillImage = &fill;
        handler.fillHandler = &Parts::Rect(Parts::Icon(ring, "fillHandler", "ring_knob"));
        handler.handlerEdgeImage = &Parts::Rect(Parts::Icon(ring, "handlerEdgeImage", "ring"));
        handler.fillValue = c.fillValue;
        harness.StepFrames(1);
        EXPECT_FLOAT_EQ(fill.fillAmount, c.fill);
        EXPECT_FLOAT_EQ(handler.fillHandler->Rotation(), c.handlerTurn);
        EXPECT_FLOAT_EQ(handler.handlerEdgeImage->Rotation(), c.edgeTurn);
        platform::Destroy(ring);
        harness.StepFrames(1);
    }
}

// Players as the scenes build them, on a canvas with the music playing, against the real
// server's demo video (libmpv plays in wall time, so frames run while real time passes).
class VideoPlayerControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo = new DemoVideoServer();
        if (demo->Ready()) {
            bad = new BadVideoServer(demo->VideoBytes());
        }
    }

    static void TearDownTestSuite() {
        platform::VideoPlayer::WaitForEndedSessions();
        delete bad;
        delete demo;
        bad = nullptr;
        demo = nullptr;
    }

    VideoPlayerControllerTest() {
        audio.Close();
        audio.Configure({true});
    }

    ~VideoPlayerControllerTest() override {
        platform::Screen::SetOrientation(ScreenOrientation::Portrait);
        audio.Close();
    }

    void SetUp() override {
        AudioManager::CreateOn(platform::Object::Create("AppAudio"));
        canvas = &platform::UiFactory::Canvas("MainCanvas", 0);
        place = &Parts::Node(*canvas, "videoPlace");
        Parts::Rect(*place).SetTopStretch({.left = 16, .right = 16, .top = 100}, 202);
        embedded = &VideoPlayerController::BuildEmbedded(*place, "videoPlayerController");
        mainPlayer = &VideoPlayerController::BuildMain(*canvas);
        harness.StepFrames(2);
    }

    void TearDown() override { platform::VideoPlayer::WaitForEndedSessions(); }

    void NeedVideo() {
        if (!demo->Ready()) {
            GTEST_SKIP() << demo->Error();
        }
    }

    static AudioManager& Sound() { return *AudioManager::Instance; }
    float MusicVolume() const { return audio.Music() ? audio.Music()->volume : -1; }
    static bool SoundStoredOff() { return Sound().SoundIsMute().Value(); }

    static std::string SpriteOf(const platform::Weak<platform::Image>& image) {
        return image && image->sprite ? image->sprite->Name() : "";
    }

    static platform::Button& ButtonOf(const platform::Weak<platform::Image>& image) {
        return *image->GetObject().GetComponent<platform::Button>();
    }

    bool Until(const std::function<bool()>& done, double seconds = 15) {
        return harness.StepUntil(done, seconds);
    }

    static inline DemoVideoServer* demo = nullptr;
    static inline BadVideoServer* bad = nullptr;
    platform::AudioPlayer& audio = platform::AudioPlayer::Instance();
    AppTestHarness harness;
    platform::Object* canvas = nullptr;
    platform::Object* place = nullptr;
    VideoPlayerController* embedded = nullptr;
    VideoPlayerController* mainPlayer = nullptr;
};

TEST_F(VideoPlayerControllerTest, TheEmbeddedPlayersPauseGivesTheMusicBackAndPlayTakesItAgain) {
    NeedVideo();
    ASSERT_EQ(MusicVolume(), 1);
    embedded->Init(demo->VideoUrl(), false);
    harness.StepFrames(1);
    EXPECT_FALSE(embedded->player->IsPlaying()) << "the lesson's player only loads";
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_EQ(SpriteOf(embedded->playButton), "Images/video_play");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        embedded->HANDLER_Play();
        EXPECT_TRUE(embedded->player->IsPlaying());
        EXPECT_EQ(SpriteOf(embedded->playButton), "Images/video_pause");
        EXPECT_EQ(MusicVolume(), 0);
        EXPECT_TRUE(SoundStoredOff());
        harness.StepFrames(2);

        embedded->HANDLER_Play();
        EXPECT_FALSE(embedded->player->IsPlaying());
        EXPECT_EQ(SpriteOf(embedded->playButton), "Images/video_play");
        EXPECT_EQ(MusicVolume(), 1);
        EXPECT_FALSE(SoundStoredOff());
    }

    // Playing, then the lesson goes: stopped, the picture freed, the music back.
    embedded->HANDLER_Play();
    ASSERT_TRUE(Until([&] { return embedded->player->Target() != nullptr; }));
    embedded->Stop();
    EXPECT_FALSE(embedded->player->IsPlaying());
    EXPECT_EQ(embedded->player->Target(), nullptr);
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_EQ(SpriteOf(embedded->playButton), "Images/video_play");
}

// Only what a player took is given back: a user who switched the sound off meanwhile keeps it
// off when the lesson closes, and sound that was off before a video stays off after it.
TEST_F(VideoPlayerControllerTest, APlayerNeverGivesBackMusicItDidNotTake) {
    NeedVideo();
    embedded->Init(demo->VideoUrl(), false);
    Sound().SetVolume(false);  // the settings' toggle, while the lesson is open
    embedded->Stop();
    EXPECT_TRUE(SoundStoredOff());
    EXPECT_EQ(MusicVolume(), 0);

    // Off before the video: playing, pausing and stopping leave it off.
    embedded->Init(demo->VideoUrl(), false);
    embedded->HANDLER_Play();
    EXPECT_TRUE(embedded->HoldsMusic());
    embedded->HANDLER_Play();
    embedded->Stop();
    EXPECT_TRUE(SoundStoredOff());
    EXPECT_EQ(MusicVolume(), 0);

    // Opened twice over, the main player still returns the music it found the first time.
    Sound().SetVolume(true);
    PlaySectionVideo(demo->VideoUrl());
    PlaySectionVideo(demo->VideoUrl());
    EXPECT_EQ(MusicVolume(), 0);
    mainPlayer->HANDLER_Screen();
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_FALSE(SoundStoredOff());
}

TEST_F(VideoPlayerControllerTest, TheMainPlayersScreenButtonClosesItStopsAndTurnsBackToPortrait) {
    NeedVideo();
    platform::Object& overlay = mainPlayer->GetObject();
    for (const auto& child : overlay.Children()) {
        EXPECT_FALSE(child->ActiveSelf()) << child->Name() << ": closed at start";
    }
    PlaySectionVideo(demo->VideoUrl());
    EXPECT_EQ(mainPlayer->Mode(), Mode::FullScreen);
    EXPECT_EQ(platform::Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(overlay.FindChild("controls")->ActiveSelf());
    EXPECT_TRUE(mainPlayer->player->IsPlaying());
    EXPECT_EQ(SpriteOf(mainPlayer->playButton), "Images/video_pause");
    EXPECT_EQ(MusicVolume(), 0);
    EXPECT_EQ(mainPlayer->player->TargetWidth(), 844);
    EXPECT_EQ(mainPlayer->player->TargetHeight(), 390);

    // Playing in landscape: the time label follows the player's own clock.
    ASSERT_TRUE(Until([&] { return mainPlayer->player->Time() >= 1; }));
    harness.StepFrames(1);
    EXPECT_EQ(
        mainPlayer->time->GetText(),
        VideoPlayerController::TimeText(mainPlayer->player->Time(), mainPlayer->player->Length()));
    EXPECT_NE(mainPlayer->time->GetText().substr(0, 4), "0:00");

    // Pausing the main player leaves the music off; it comes back only when it closes.
    mainPlayer->HANDLER_Play();
    EXPECT_EQ(MusicVolume(), 0);
    mainPlayer->HANDLER_Play();

    // The button is laid out in landscape where a user taps it.
    harness.Tap(ButtonOf(mainPlayer->screenButton));
    EXPECT_EQ(platform::Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(mainPlayer->player->IsPlaying());
    EXPECT_EQ(mainPlayer->player->Target(), nullptr);
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_FALSE(SoundStoredOff());
    for (const auto& child : overlay.Children()) {
        EXPECT_FALSE(child->ActiveSelf()) << child->Name();
    }
    EXPECT_FALSE(VideoPlayerController::AnyFullScreen());
}

TEST_F(VideoPlayerControllerTest, MutingTwiceReturnsToFullVolumeAndTheUnmuteIcon) {
    EXPECT_EQ(SpriteOf(embedded->muteButton), "Images/video_unmute");
    embedded->HANDLER_Mute();
    EXPECT_EQ(embedded->player->Volume(), 0);
    EXPECT_EQ(SpriteOf(embedded->muteButton), "Images/video_mute");
    embedded->HANDLER_Mute();
    EXPECT_EQ(embedded->player->Volume(), 1);
    EXPECT_EQ(SpriteOf(embedded->muteButton), "Images/video_unmute");
    EXPECT_EQ(MusicVolume(), 1) << "the video's own sound, not the music";
}

TEST_F(VideoPlayerControllerTest, TheSliderSeeksAndThePerFrameUpdateDoesNot) {
    NeedVideo();
    embedded->Init(demo->VideoUrl(), false);
    platform::Slider& slider = *embedded->slider;
    int notified = 0;
    slider.onValueChanged.AddListener([&](float) { ++notified; });

    embedded->HANDLER_Play();
    ASSERT_TRUE(Until([&] { return embedded->player->Time() > 1; }));
    harness.StepFrames(1);
    EXPECT_GT(slider.Value(), 0.03f) << "the slider follows the video";
    EXPECT_LT(slider.Value(), 0.5f);
    EXPECT_EQ(notified, 0) << "moved without its change event";

    embedded->HANDLER_Play();
    slider.SetValue(0.5f);  // as a drag sets it
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(embedded->player->Frame(), 250);
    EXPECT_DOUBLE_EQ(embedded->player->Time(), 10.0);
    harness.StepFor(0.3);
    EXPECT_NEAR(embedded->player->Time(), 10.0, 0.05) << "paused where it was sought";
    EXPECT_EQ(notified, 1);
}

TEST_F(VideoPlayerControllerTest, TheEmbeddedPlayerEnlargesOverTheCanvasAndComesBack) {
    NeedVideo();
    platform::Object& object = embedded->GetObject();
    embedded->Init(demo->VideoUrl(), false);
    embedded->HANDLER_Play();
    embedded->HANDLER_Screen();
    EXPECT_EQ(object.Parent(), canvas);
    EXPECT_EQ(platform::Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    harness.StepFrames(1);
    platform::Rect full = object.GetComponent<platform::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(full.width, 844);
    EXPECT_FLOAT_EQ(full.height, 390);
    EXPECT_TRUE(embedded->player->IsPlaying());
    EXPECT_TRUE(embedded->backdrop->raycastTarget) << "the lesson under it takes no taps";

    embedded->HANDLER_Screen();
    EXPECT_EQ(object.Parent(), place);
    EXPECT_EQ(platform::Screen::Orientation(), ScreenOrientation::Portrait);
    harness.StepFrames(1);
    platform::Rect windowed = object.GetComponent<platform::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(windowed.width, 358);
    EXPECT_FLOAT_EQ(windowed.height, 202);
    EXPECT_TRUE(embedded->player->IsPlaying()) << "it plays on in its place";

    // Back in full screen leaves full screen; the screens under it never see the key.
    embedded->HANDLER_Screen();
    harness.StepFrames(1);
    bool screensSawBack = false;
    platform::Object& probe = platform::Object::Create("probe");
    struct BackProbe : platform::Component {
        bool* saw = nullptr;
        void OnFrame() override { *saw = *saw || BackKey::PressedForScreens(); }
    };
    probe.AddComponent<BackProbe>().saw = &screensSawBack;
    harness.PressBack();
    EXPECT_EQ(object.Parent(), place);
    EXPECT_EQ(embedded->Mode(), Mode::Windowed);
    EXPECT_FALSE(screensSawBack);
    harness.PressBack();
    EXPECT_TRUE(screensSawBack) << "windowed, the key is the screens' again";

    // The lesson hides while its player is full screen: it comes back to its place, stopped,
    // and the screen turns back.
    embedded->HANDLER_Screen();
    embedded->Stop();
    EXPECT_EQ(object.Parent(), place);
    EXPECT_EQ(platform::Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(embedded->player->IsPlaying());
    EXPECT_FALSE(VideoPlayerController::AnyFullScreen());
    EXPECT_EQ(MusicVolume(), 1);
}

// Links that fail: the play icon and «0:00/0:00» again, the music back, and a player hidden
// while it buffers leaves no decoder running.
TEST_F(VideoPlayerControllerTest, AFailedLinkShowsThePlayIconAndGivesTheMusicBack) {
    NeedVideo();
    // No link at all: the lesson shows no player, and one comes back with the next link.
    embedded->Init("", false);
    EXPECT_FALSE(place->ActiveSelf());
    embedded->HANDLER_Play();
    EXPECT_EQ(MusicVolume(), 1);
    embedded->Init(demo->VideoUrl(), false);
    EXPECT_TRUE(place->ActiveSelf());
    // Nor does a section without a video open the full-screen player.
    PlaySectionVideo("");
    EXPECT_EQ(mainPlayer->Mode(), Mode::Windowed);
    EXPECT_FALSE(mainPlayer->GetObject().FindChild("controls")->ActiveSelf());
    EXPECT_EQ(platform::Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(MusicVolume(), 1);

    for (const std::string& link :
         {bad->Url("/missing.mp4"), bad->Url("/page.mp4"), std::string("http://127.0.0.1:9/v.mp4"),
          std::string("ftp://127.0.0.1/v.mp4")}) {
        SCOPED_TRACE(link);
        embedded->Init(link, false);
        embedded->HANDLER_Play();
        ASSERT_TRUE(Until([&] {
            return SpriteOf(embedded->playButton) == "Images/video_play" &&
                   embedded->time->GetText() == "0:00/0:00" && MusicVolume() == 1;
        })) << embedded->time->GetText();
        EXPECT_FALSE(embedded->player->LastError().empty());
    }

    embedded->Init(bad->Url("/stall.mp4"), false);
    embedded->HANDLER_Play();
    harness.StepFrames(1);
    EXPECT_TRUE(embedded->loadingRing->GetObject().ActiveSelf()) << "opening the link";
    place->SetActive(false);  // the lesson goes while it buffers
    EXPECT_EQ(MusicVolume(), 1);
    ASSERT_TRUE(Until([] { return platform::VideoPlayer::RunningSessions() == 0; }, 10));
}

}  // namespace
