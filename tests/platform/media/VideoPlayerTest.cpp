/*
 * Plays videos through VideoPlayer in real engine frames, against one server with a good video and
 * others with bad answers. RunUntil steps frames until a condition holds or a wall-clock deadline
 * passes, and RunFrame keeps the longest frame time, which shows whether playback or the network
 * ever held up a frame. The suite shares the demo and bad servers, while each test gets its own
 * player. Ended sessions finish in the background, so teardown waits for them before the shared
 * servers go away.
 */
#include "platform/media/VideoPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/automation/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/VideoServers.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "support/engine/EngineFixture.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Linux lists each thread of the process as an entry in this folder. Threads of the in-process
// servers and of libmpv are counted alike, so the number only means something next to an earlier
// count.
int ThreadCount() {
    auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

double Seconds(SteadyClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Counts lines rather than matches: a line that holds the needle twice adds one.
int CountLines(std::size_t since, const std::string& needle) {
    std::size_t next = 0;
    int count = 0;
    for (const LogLine& line : Log::Since(since, next)) {
        count += line.text.find(needle) != std::string::npos ? 1 : 0;
    }
    return count;
}

class VideoPlayerTest : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        demo = new DemoVideoServer();
        // The bad server needs the demo's bytes for its stalling video. Without them it stays
        // null, and SetUp skips the tests that would use it.
        if (demo->Ready()) {
            bad = new BadVideoServer(demo->VideoBytes());
        }
    }

    static void TearDownTestSuite() {
        // A session that is still ending may have a connection open to one of the servers deleted
        // below.
        VideoPlayer::WaitForEndedSessions();
        delete bad;
        delete demo;
        bad = nullptr;
        demo = nullptr;
    }

    void SetUp() override {
        if (!demo->Ready()) {
            // Skipping returns from SetUp, so the pointers below stay null and the test body does
            // not run.
            GTEST_SKIP() << demo->Error();
        }
        object = &Object::Create("Player");
        image = &object->AddComponent<RawImage>();
        player = &object->AddComponent<VideoPlayer>();
        player->targetImage = image;
    }

    void TearDown() override {
        EngineFixture::TearDown();
        // Waiting after the engine's teardown also covers sessions that the teardown itself ended.
        VideoPlayer::WaitForEndedSessions();
    }

    // libmpv plays in wall time: frames run while real time passes. False after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const SteadyClock::time_point deadline =
            SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(seconds));
        // The condition is tested before the deadline and before the first frame, so one that
        // already holds runs no frame at all.
        while (!done()) {
            if (SteadyClock::now() > deadline) {
                return false;
            }
            RunFrame();
        }
        return true;
    }

    void RunFor(double seconds) {
        const SteadyClock::time_point until =
            SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(seconds));
        // The extra second keeps RunUntil's own deadline from passing before the wait is over.
        RunUntil([&] { return SteadyClock::now() >= until; }, seconds + 1);
    }

    void RunFrame() {
        SteadyClock::time_point start = SteadyClock::now();
        Step();
        // Only Step is timed. The sleep below lies outside the measurement and gives libmpv's
        // threads real time to work between frames.
        longestFrame = std::max(longestFrame, Seconds(SteadyClock::now() - start));
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }

    static inline DemoVideoServer* demo = nullptr;
    static inline BadVideoServer* bad = nullptr;
    Object* object = nullptr;
    RawImage* image = nullptr;
    VideoPlayer* player = nullptr;
    double longestFrame = 0;
};

// The RGBA pixel at (x, y) of a texture.
SDL_Color PixelAt(const Texture& texture, int x, int y) {
    const SDL_Surface* surface = texture.Surface();
    // Rows start pitch bytes apart, which can be more than four times the width, so y is scaled by
    // pitch and only x by four bytes. Both must lie inside the texture, as nothing checks them.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The steps build on one another: each starts from the position and the play state the one before
// left behind.
TEST_F(VideoPlayerTest, PlaysTheDemoVideoFromTheServerWithPauseSeekAndEnd) {
    player->SetTargetSize(844, 390);
    player->SetUrl(demo->VideoUrl());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsBuffering());

    // Opened paused: the length and the first frame come, the time stays at 0.
    ASSERT_TRUE(RunUntil([&] { return player->Length() > 0 && player->FramesShown() > 0; }));
    EXPECT_NEAR(player->Length(), 20.0, 0.05);
    EXPECT_EQ(player->FrameCount(), 500);  // 20 s at 25 frames a second
    EXPECT_EQ(player->Time(), 0);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_FALSE(player->IsBuffering());
    const std::shared_ptr<Texture> frame = player->Target();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(image->texture, frame);
    EXPECT_EQ(frame->Width(), 844);
    EXPECT_EQ(frame->Height(), 390);
    // 16:9 in a wider target: black bars beside a picture, every pixel opaque.
    SDL_Color bar = PixelAt(*frame, 10, 195);
    // At 390 pixels high a 16:9 picture is about 693 wide, which leaves (844 - 693) / 2, about 75
    // pixels, of bar on either side. So x = 10 lies in the bar, and 100 to 743 lies within the
    // picture.
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    EXPECT_EQ(bar.a, 255);
    int lit = 0;
    // Takes 41 samples, from x = 100 to 740, and more than half must be brighter than near black.
    for (int x = 100; x < 744; x += 16) {
        SDL_Color c = PixelAt(*frame, x, 100);
        lit += c.r + c.g + c.b > 60 ? 1 : 0;
    }
    EXPECT_GT(lit, 20) << "the test picture's colour bars";
    RunFor(0.3);
    EXPECT_EQ(player->Time(), 0);

    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(RunUntil([&] { return player->Time() > 1.0; }));
    EXPECT_GT(player->FramesShown(), 10u);
    EXPECT_GE(player->Frame(), 25);

    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    // Gives the pause time to settle before the position is read; from then on it must not move at
    // all.
    RunFor(0.3);
    const double pausedAt = player->Time();
    RunFor(0.5);
    EXPECT_EQ(player->Time(), pausedAt);

    player->SeekToFrame(100);
    // Frame 100 at 25 frames a second is 4.0 s. The new position is reported at once, before a
    // frame has run, and half a second later it must still agree within 0.02 s, half the length of
    // a frame.
    EXPECT_DOUBLE_EQ(player->Time(), 4.0);
    EXPECT_EQ(player->Frame(), 100);
    RunFor(0.5);
    EXPECT_NEAR(player->Time(), 4.0, 0.02);
    EXPECT_EQ(player->Frame(), 100);

    player->SetVolume(0);
    EXPECT_EQ(player->Volume(), 0);
    player->SetVolume(100);
    EXPECT_EQ(player->Volume(), 1) << "anything above full is full";

    // At the end it stops playing on the last frame; playing again starts over.
    player->SeekToFrame(player->FrameCount() - 10);
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return !player->IsPlaying(); }));
    EXPECT_NEAR(player->Time(), player->Length(), 0.1);
    player->Play();
    // The upper bound proves the restart: the old position near 20 s would satisfy the lower one
    // straight away.
    ASSERT_TRUE(RunUntil([&] { return player->Time() > 0.2 && player->Time() < 2; }));
    EXPECT_TRUE(player->IsPlaying());

    nlohmann::json summary = Inspector::Summarise(*player);
    EXPECT_EQ(summary["type"], "VideoPlayer");
    EXPECT_EQ(summary["playing"], true);
    EXPECT_GT(summary["time"].get<double>(), 0.2);
    EXPECT_NEAR(summary["length"].get<double>(), 20.0, 0.05);

    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
    EXPECT_EQ(player->Length(), 0);
    EXPECT_EQ(player->FrameCount(), 0);
    EXPECT_EQ(player->Target(), frame) << "Stop keeps the last picture until it is released";
    player->ReleaseTarget();
    EXPECT_EQ(player->Target(), nullptr);
    // The image must let go of the texture together with the player.
    EXPECT_EQ(image->texture, nullptr);

    EXPECT_LT(longestFrame, 0.1) << "a frame waited for the player";
}

TEST_F(VideoPlayerTest, BadLinksLeaveThePlayerStoppedAtZeroAndLogTheReasonOnce) {
    struct Case {
        const char* name;
        std::string link;
        const char* reason;
    };
    const Case cases[] = {
        {"a host that does not resolve", "http://nonexistent.invalid/video.mp4",
         "nonexistent.invalid"},
        {"a 404", bad->Url("/missing.mp4"), "404"},
        {"a page that is not a video", bad->Url("/page.mp4"), "unrecognized file format"},
        {"a server that stalls mid-stream", bad->Url("/stall.mp4"), "stalled"},
        {"a local file", "file:///etc/passwd", "not an http or https address"},
    };
    // Short enough for the stalled stream to fail well within the 20 s allowed below.
    player->stallTimeoutSeconds = 1.5;
    // Copied into a vector because the certificate case can be added only once its server has a
    // port.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    SelfSignedVideoServer selfSigned(demo->VideoBytes());
    if (selfSigned.Running()) {
        all.push_back({"https with a certificate nobody signed", selfSigned.Url(),
                       "certificate failed verification"});
    } else {
        ADD_FAILURE() << "no openssl tool to make a certificate";
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        // Marks where this case's log lines begin, so those of earlier cases are not counted.
        const std::size_t logStart = Log::LineCount();
        player->SetUrl(c.link);
        player->Play();
        ASSERT_TRUE(RunUntil([&] { return !player->LastError().empty(); }, 20));
        // Keeps frames running after the error, so that a second report of the same failure would
        // show up in the counts below.
        RunFor(0.3);
        EXPECT_NE(player->LastError().find(c.reason), std::string::npos) << player->LastError();
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->Time(), 0);
        EXPECT_EQ(player->Length(), 0);
        EXPECT_EQ(player->FrameCount(), 0);
        EXPECT_FALSE(player->IsBuffering());
        EXPECT_EQ(CountLines(logStart, "The video could not be played"), 1);
        EXPECT_EQ(CountLines(logStart, c.link), 1);
    }
    EXPECT_LT(longestFrame, 0.1) << "a frame waited for the network";
}

TEST_F(VideoPlayerTest, StoppingOrDestroyingWhileBufferingLeavesNoThreadRunning) {
    VideoPlayer::WaitForEndedSessions();
    // Taken after earlier sessions have ended, or their dying threads would raise the baseline.
    const int before = ThreadCount();
    // Stopping comes first because destroying takes away the object both rounds use. After that
    // only static functions of VideoPlayer are called.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        // Far longer than the test waits, so it is Stop or Destroy that ends the session and not
        // the stall timeout.
        player->stallTimeoutSeconds = 60;
        player->SetUrl(bad->Url("/stall.mp4"));
        player->Play();
        // Played what came, now waiting for the rest with libmpv's threads up.
        ASSERT_TRUE(RunUntil([&] { return player->Time() > 0.5 && player->IsBuffering(); }));
        EXPECT_GT(ThreadCount(), before + 3);

        SteadyClock::time_point start = SteadyClock::now();
        if (destroy) {
            Destroy(*object);
            Step();  // destruction happens at the end of the frame
        } else {
            player->Stop();
        }
        // Ending must return within 50 ms even though libmpv may still be shutting down; its
        // threads then get up to 5 s to disappear.
        EXPECT_LT(Seconds(SteadyClock::now() - start), 0.05) << "ending waited for libmpv";
        EXPECT_TRUE(RunUntil([&] { return ThreadCount() == before; }, 5))
            << ThreadCount() << " threads, " << before << " before";
        EXPECT_EQ(VideoPlayer::RunningSessions(), 0u);
    }
}

}  // namespace
}  // namespace platform
