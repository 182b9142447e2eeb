/*
 * Plays sound through AudioPlayer in real time on a dummy driver and checks what sources, music
 * and effects report. The fixture writes a short tone, registers it as Clips/Tone and gives every
 * test a freshly configured player, closing it before and after because the player is a single
 * shared instance. Tests start AudioSource components and then look at IsPlaying, Music,
 * TakeStartedEffects or the log. A second suite needs no player: it reads the samples of the
 * generated clips and measures their edges and loop seam.
 */
#include "platform/media/AudioPlayer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/AutomationDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/media/AudioCommand.h"
#include "platform/media/AudioSource.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/LoggedErrors.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Samples per second of the test tone; the device may run at another rate.
constexpr int kRate = 22050;

// Writes the low byte first, as WAV files store numbers: 22050 is 0x5622 and comes out as 22 56 00
// 00 in hexadecimal. Bytes may be 1 to 4.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit WAV file of a soft 440 Hz tone.
void WriteTone(const fs::path& file, double seconds) {
    // The fraction is cut off: 0.25 seconds give 5512.5 and therefore 5512 samples, or 11024 bytes
    // of sound.
    const auto count = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file, so the 44-byte header counts as 36: 36 +
    // 11024 = 11060 for the fixture's tone.
    Put(out, 36 + count * 2, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    // From here the fields follow in fixed order: PCM format, one channel, samples per second,
    // bytes per second, bytes per sample and bits per sample.
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, kRate, 4);
    Put(out, kRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, count * 2, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double value = 8000 * std::sin(2 * 3.14159265 * 440 * i / kRate);
        // Going through the signed type first keeps the bit pattern of negative samples, so -1
        // becomes 0xFFFF. Converting a negative double straight to an unsigned type would be
        // undefined.
        Put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
}

// The samples of a mono 16-bit WAV file as the generator writes it (a 44-byte header).
std::vector<float> ReadSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples;
    // Stops before a lone last byte, and a file with no complete sample after the header gives an
    // empty result.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<std::uint8_t>(bytes[i]);
        const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
        // The joined bytes form an int from 0 to 65535, and the cast restores the sign: bytes 00
        // 80 make 32768, then -32768, then -1.0.
        samples.push_back(static_cast<std::int16_t>(low | (high << 8)) / 32768.0f);
    }
    return samples;
}

class AudioPlayerTest : public EngineFixture {
protected:
    AudioPlayerTest() {
        std::string pattern = (fs::temp_directory_path() / "medlearn-audio-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        WriteTone(dir / "tone.wav", 0.25);
        Resources::Override("Clips/Tone", dir / "tone.wav");
        // Drops whatever an earlier test left in the shared player before the new configuration is
        // applied.
        player.Close();
        player.Configure({true});
        // Taken last, so log lines from the set-up are not counted.
        firstLogLine = Log::LineCount();
    }
    ~AudioPlayerTest() override {
        player.Close();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Returns a source that is ready but not yet started. All sources share the same tone, and the
    // loop flag decides whether the player treats one as music or as an effect.
    AudioSource& Source(const std::string& name, bool loop, float volume = 1, float pitch = 1) {
        auto& source = Object::Create(name).AddComponent<AudioSource>();
        source.SetClip(player.Clip("Clips/Tone"));
        source.SetLoop(loop);
        source.SetVolume(volume);
        source.SetPitch(pitch);
        return source;
    }

    // Waits in real time: the dummy driver plays its sound as fast as a sound card would.
    static bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tried before the clock, so it is checked at least once and a late
        // success still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Counts from the start of the test on each call. The mark stored in next is not kept, so
    // repeated calls see the same lines again.
    int LogLinesMentioning(const std::string& text) const {
        std::size_t next = 0;
        int count = 0;
        for (const LogLine& line : Log::Since(firstLogLine, next)) {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    AudioPlayer& player = AudioPlayer::Instance();
    fs::path dir;
    std::size_t firstLogLine = 0;
};

TEST_F(AudioPlayerTest, ClipsKnowTheirNameAndLength) {
    auto tone = player.Clip("Clips/Tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->Name(), "Tone");
    // The 5512 whole samples last slightly less than 0.25 seconds, and resampling may shift the
    // length a little more.
    EXPECT_NEAR(tone->Length(), 0.25, 0.002) << "resampled to the device, the length stays";
    EXPECT_EQ(player.Clip("Clips/Tone"), tone) << "decoded once and shared";

    // The clips the build generates, found by their resource names.
    struct Expected {
        const char* name;
        double shortest;
        double longest;
    };
    // The ranges are wide on purpose: they tell music from a click or a jingle without fixing
    // exact lengths.
    for (const Expected& e : {Expected{"BackMusic", 20, 60}, Expected{"ButtonSound", 0.02, 0.3},
                              Expected{"WinSound", 0.5, 2.5}, Expected{"LoseSound", 0.5, 2.5}}) {
        auto clip = player.Clip(std::string("Clips/") + e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_GE(clip->Length(), e.shortest) << e.name;
        EXPECT_LE(clip->Length(), e.longest) << e.name;
    }
}

TEST_F(AudioPlayerTest, AMissingOrUnreadableClipIsLoggedOnceAndPlaysNothing) {
    LoggedErrors::Expect("The sound Clips/NoSuchClip is missing");
    LoggedErrors::Expect("The sound Clips/Broken cannot be read");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // clip is requested.
    std::ofstream(dir / "broken.wav") << "not a sound at all";
    Resources::Override("Clips/Broken", dir / "broken.wav");
    for (const char* name : {"Clips/NoSuchClip", "Clips/Broken"}) {
        EXPECT_EQ(player.Clip(name), nullptr) << name;
        // The second request must give null again without another log line, which means that the
        // failure is remembered.
        EXPECT_EQ(player.Clip(name), nullptr) << name;
        EXPECT_EQ(LogLinesMentioning(name), 1) << name << " is logged once, not tried again";

        auto& source = Object::Create(name).AddComponent<AudioSource>();
        // A source accepts the null clip; its Play then starts nothing and, as checked after the
        // loop, reports no effect.
        source.SetClip(player.Clip(name));
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
    }
    EXPECT_TRUE(player.TakeStartedEffects().empty());
}

TEST_F(AudioPlayerTest, ALoopingSourceIsTheMusicAndPlaysOnAfterAnEffectEnds) {
    AudioSource& music = Source("music", true, 0.5f);
    AudioSource& effect = Source("effect", false);
    EXPECT_FALSE(player.Music()) << "nothing plays before Play";
    music.Play();
    effect.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(effect.IsPlaying());
    // Both sources started together on the same clip, so when the effect has finished the music
    // has passed its first end as well.
    ASSERT_TRUE(WaitFor([&] { return !effect.IsPlaying(); })) << "an effect plays once";
    EXPECT_TRUE(music.IsPlaying()) << "past the clip's end the loop goes on";

    ASSERT_TRUE(player.Music());
    EXPECT_EQ(player.Music()->clip, "Tone");
    EXPECT_FLOAT_EQ(player.Music()->volume, 0.5f);
    music.SetVolume(0);
    EXPECT_FLOAT_EQ(player.Music()->volume, 0) << "silenced, the music still plays";
    EXPECT_TRUE(music.IsPlaying());

    AudioSource& next = Source("next", true);
    next.Play();
    EXPECT_FALSE(music.IsPlaying()) << "one music channel: the newer music takes it";
    EXPECT_TRUE(next.IsPlaying());
    // The replaced music was left at volume 0, so reading 1 shows that the report now describes
    // the new source.
    EXPECT_FLOAT_EQ(player.Music()->volume, 1);
}

TEST_F(AudioPlayerTest, EffectsOverlapEachWithItsVolumeAndPitch) {
    AudioSource& a = Source("a", false, 1);
    AudioSource& b = Source("b", false, 0.25f);
    AudioSource& c = Source("c", false, 0.5f, 2);
    a.Play();
    b.Play();
    c.Play();
    EXPECT_TRUE(a.IsPlaying() && b.IsPlaying() && c.IsPlaying());
    const auto started = player.TakeStartedEffects();
    // Effects are listed in the order they were started, so index 1 is b and index 2 is c.
    ASSERT_EQ(started.size(), 3u);
    EXPECT_FLOAT_EQ(started[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(started[2].pitch, 2);
    // Taking the list empties it, which is why the first result was stored before being examined.
    EXPECT_TRUE(player.TakeStartedEffects().empty()) << "each effect is reported once";
    EXPECT_FALSE(player.Music()) << "effects are not music";
}

TEST_F(AudioPlayerTest, HidingOrDestroyingTheObjectStopsItsSound) {
    AudioSource& destroyed = Source("destroyed", true);
    AudioSource& hidden = Source("hidden", false);
    destroyed.Play();
    hidden.Play();
    hidden.GetObject().SetActive(false);
    EXPECT_FALSE(hidden.IsPlaying());
    Destroy(destroyed.GetObject());
    // Destruction is completed by the step, so the music is checked only after it.
    Step();
    EXPECT_FALSE(player.Music()) << "the music stopped with its object";

    // Counted after the step, so the single extra line can only come from the Play on the inactive
    // object.
    const auto before = Log::LineCount();
    hidden.Play();
    EXPECT_FALSE(hidden.IsPlaying()) << "an inactive object does not sound";
    EXPECT_EQ(Log::LineCount(), before + 1);
}

TEST_F(AudioPlayerTest, TheAudioCommandReportsTheMusicAndTheEffectsSinceTheLastCall) {
    RegisterAudioCommand();
    AutomationDriver driver(engine);
    const nlohmann::json ask = {{"cmd", "audio"}};
    nlohmann::json answer = driver.Execute(ask);
    EXPECT_TRUE(answer["ok"]);
    // Without music the field is null, whereas effects is an empty array rather than null.
    EXPECT_TRUE(answer["music"].is_null());
    EXPECT_EQ(answer["effects"], nlohmann::json::array());

    Source("music", true, 0.8f).Play();
    Source("click", false, 1).Play();
    Source("win", false, 0.5f, 1.5f).Play();
    answer = driver.Execute(ask);
    // Widened to double, 0.8f is about 0.80000001, so this equality needs the command to round the
    // volume before reporting it.
    EXPECT_EQ(answer["music"], (nlohmann::json{{"clip", "Tone"}, {"volume", 0.8}}));
    EXPECT_EQ(answer["effects"],
              (nlohmann::json{{{"clip", "Tone"}, {"volume", 1.0}, {"pitch", 1.0}},
                              {{"clip", "Tone"}, {"volume", 0.5}, {"pitch", 1.5}}}));
    // Asking consumes the effects, so the same question right afterwards finds none.
    EXPECT_EQ(driver.Execute(ask)["effects"], nlohmann::json::array());
    // Commands are registered outside the driver, so this one would otherwise remain for later
    // tests.
    AutomationDriver::UnregisterCommand("audio");
}

// The generated clips: the music loops without a click at its seam and starts from silence,
// the effects start and end in silence, and nothing comes near full scale.
TEST(GeneratedClipsTest, StartAndEndInSilenceAndLoopSmoothly) {
    for (const char* name : {"BackMusic", "ButtonSound", "WinSound", "LoseSound"}) {
        const auto file = Resources::Find(std::string("Clips/") + name);
        ASSERT_TRUE(file) << name;
        const std::vector<float> samples = ReadSamples(*file);
        // Makes front() and the neighbours used at the seam valid to read.
        ASSERT_GT(samples.size(), 100u) << name;
        float peak = 0;
        // The largest bend anywhere inside: a cut at the seam would bend far more.
        float largestBend = 0;
        auto bend = [&](std::size_t before, std::size_t at, std::size_t after) {
            // Measures how far three samples are from a straight line: 0.1, 0.2, 0.3 give 0, while
            // 0.1, 0.2, -0.3 give 0.6. A steep but smooth wave scores low and a sudden jump scores
            // high.
            return std::fabs(samples[after] - 2 * samples[at] + samples[before]);
        };
        for (std::size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::fabs(samples[i]));
            // The first and last samples lack a neighbour inside the clip, so they are left to the
            // seam check.
            if (i > 0 && i + 1 < samples.size()) {
                largestBend = std::max(largestBend, bend(i - 1, i, i + 1));
            }
        }
        EXPECT_LT(peak, 0.9f) << name;
        EXPECT_LT(std::fabs(samples.front()), 0.01f) << name;
        const std::size_t last = samples.size() - 1;
        if (std::string(name) == "BackMusic") {
            // When the clip repeats, sample 0 follows the last one. Two triples cross that joint,
            // one centred on the last sample and one on the first, and neither may bend more than
            // the clip does inside.
            EXPECT_LE(bend(last - 1, last, 0), largestBend) << "the loop clicks at its seam";
            EXPECT_LE(bend(last, 0, 1), largestBend) << "the loop clicks at its seam";
        } else {
            EXPECT_LT(std::fabs(samples[last]), 0.01f) << name;
        }
    }
}

}  // namespace
}  // namespace platform
