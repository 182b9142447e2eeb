/*
 * Drives MediaPicker through its static functions against two back ends: one that only records
 * calls, and the desktop one that starts a chooser program. A request takes a callback that fills
 * an optional, and the tests step engine frames until that optional has a value. A shell script in
 * a temporary folder plays the chooser and leaves its arguments in a file for the test to read.
 * The scripted answer and the installed picker are static state, so the fixture resets both
 * between tests.
 */
#include "platform/media/MediaPicker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/AutomationDriver.h"
#include "platform/media/DesktopMediaPicker.h"
#include "platform/media/PickCommand.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"
#include "support/engine/EngineFixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A back end that opens nothing and records what was asked of it.
class RecordingPicker : public MediaPicker {
public:
    // Borrowed from the test, since MediaPicker takes ownership of the picker. The vector has to
    // live until the last request, not longer: the fixture drops the picker after the test's
    // locals are gone.
    std::vector<std::string>& calls;
    explicit RecordingPicker(std::vector<std::string>& calls) : calls(calls) {}

protected:
    void OpenGallery(int side, Callback callback) override {
        // The side is logged as it arrives from MediaPicker, so a request for 4000 shows up as
        // "gallery 1024" and the clamping becomes visible.
        calls.push_back("gallery " + std::to_string(side));
        // Answering with a failure lets Await end, while the text "recorded" tells this answer
        // from a scripted one.
        DeliverNextFrame(std::move(callback), MediaPickResult::Failure("recorded"));
    }
    void OpenCamera(int side, Callback callback) override {
        calls.push_back("camera " + std::to_string(side));
        DeliverNextFrame(std::move(callback), MediaPickResult::Failure("recorded"));
    }
};

class MediaPickerTest : public EngineFixture {
protected:
    MediaPickerTest() { MediaPicker::ClearScript(); }
    // Both live in statics, so an unused scripted answer or a leftover picker would otherwise
    // reach the next test.
    ~MediaPickerTest() override {
        MediaPicker::ClearScript();
        MediaPicker::SetInstance(nullptr);
    }

    fs::path WritePng(const std::string& name, int width, int height) {
        const fs::path file = dir / name;
        auto bytes = Texture::Blank(width, height)->EncodePng();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        return file;
    }

    // A stand-in for zenity: records its arguments, then runs `body`.
    fs::path FakeChooser(const std::string& body) {
        const fs::path script = dir / "chooser";
        // Each argument goes on a line of its own, which is what ChooserArgs splits on; an
        // argument with a line break would come back as two. The single '>' truncates, so the file
        // describes the latest run only.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "args").string()
                              << "'\n"
                              << body << "\n";
        // The picker starts the script as a program, so it needs the execute bit.
        chmod(script.c_str(), 0700);
        return script;
    }

    std::vector<std::string> ChooserArgs() {
        std::vector<std::string> lines;
        std::ifstream in(dir / "args");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Steps frames until the request has answered (the chooser runs in real time).
    std::optional<MediaPickResult> Await(std::optional<MediaPickResult>& result,
                                         int maxFrames = 600) {
        // An empty result after the last frame means a timeout, which callers catch with
        // ASSERT_TRUE.
        for (int i = 0; i < maxFrames && !result; ++i) {
            Step();
            // The first six frames run back to back, which is enough for answers due in the next
            // frame. After that an unanswered frame sleeps 5 ms, so 600 frames give a chooser at
            // least 594 x 5 ms, just under 3 s.
            if (!result && i > 5) {
                usleep(5000);
            }
        }
        return result;
    }

    // The callback holds a reference, so the optional must stay alive until the answer has come or
    // the request has been dropped with its picker.
    MediaPicker::Callback Into(std::optional<MediaPickResult>& result) {
        return [&result](const MediaPickResult& r) { result = r; };
    }

    // Has to be declared before dir, which is initialised from it.
    TempDir folder{"medlearn-media"};
    fs::path dir = folder.Path();
};

// Each case makes two requests: the first must consume the scripted answer, the second must reach
// the recording back end.
TEST_F(MediaPickerTest, AScriptedAnswerTakesThePlaceOfTheNextRequestOnly) {
    std::vector<std::string> calls;
    MediaPicker::SetInstance(std::make_unique<RecordingPicker>(calls));
    // The longer side shrinks from 2048 to 1024, a factor of 0.5, so 2048 x 1000 becomes 1024 x
    // 500. The upper-case extension must still give image/png.
    const fs::path photo = WritePng("scan.PNG", 2048, 1000);

    struct Case {
        const char* name;
        bool camera;
        bool scriptFile;
        bool success;
        std::string error;
    };
    const Case cases[] = {
        {"gallery gets the file", false, true, true, ""},
        {"camera gets the file", true, true, true, ""},
        {"gallery gets the failure", false, false, false, "user said no"},
        {"camera gets the failure", true, false, false, "user said no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second request of the preceding case left an entry here.
        calls.clear();
        if (c.scriptFile) {
            MediaPicker::ScriptNextFile(photo);
        } else {
            MediaPicker::ScriptNextFailure("user said no");
        }
        std::optional<MediaPickResult> result;
        if (c.camera) {
            MediaPicker::Instance().TakePicture(1024, Into(result));
        } else {
            MediaPicker::Instance().PickImage(1024, Into(result));
        }
        EXPECT_FALSE(result) << "answers come in a later frame, never inside the call";
        ASSERT_TRUE(Await(result));
        EXPECT_EQ(result->success, c.success);
        EXPECT_EQ(result->errorMessage, c.error);
        EXPECT_TRUE(calls.empty()) << "nothing is opened for a scripted answer";
        if (c.success) {
            ASSERT_TRUE(result->media.thumbnail);
            EXPECT_EQ(result->media.thumbnail->Width(), 1024);
            EXPECT_EQ(result->media.thumbnail->Height(), 500);
            EXPECT_EQ(result->media.type, "image/png");
            EXPECT_EQ(result->media.path, photo.string());
        }
        EXPECT_FALSE(MediaPicker::HasScriptedAnswer());

        std::optional<MediaPickResult> next;
        MediaPicker::Instance().PickImage(4000, Into(next));
        ASSERT_TRUE(Await(next));
        EXPECT_EQ(calls, std::vector<std::string>{"gallery 1024"})
            << "the next request goes to the back end, with the side clamped to 1024";
    }
}

TEST_F(MediaPickerTest, AScriptedFileThatIsNoPictureFails) {
    const fs::path junk = dir / "notes.jpg";
    std::ofstream(junk) << "not a picture";
    // No chooser exists at this path, so an ignored script would fail too, but with the "is not
    // installed" message. That is why the error text is checked and not just the failure.
    MediaPicker::SetInstance(std::make_unique<DesktopMediaPicker>("/nonexistent/zenity"));
    MediaPicker::ScriptNextFile(junk);
    std::optional<MediaPickResult> result;
    MediaPicker::Instance().PickImage(1024, Into(result));
    ASSERT_TRUE(Await(result));
    EXPECT_FALSE(result->success);
    EXPECT_NE(result->errorMessage.find("could not be read"), std::string::npos);
}

// None of these files is created, so the type has to come from the name alone, in whatever letter
// case.
TEST_F(MediaPickerTest, MediaTypesFollowTheExtension) {
    EXPECT_EQ(MediaPicker::MediaTypeOf("a/b.jpg"), "image/jpeg");
    EXPECT_EQ(MediaPicker::MediaTypeOf("a/b.JPEG"), "image/jpeg");
    EXPECT_EQ(MediaPicker::MediaTypeOf("a/b.Png"), "image/png");
    EXPECT_EQ(MediaPicker::MediaTypeOf("a/b.svg"), "image/svg+xml");
    EXPECT_EQ(MediaPicker::MediaTypeOf("a/b.webp"), "image/webp");
}

TEST_F(MediaPickerTest, TheDesktopGalleryReadsWhatTheChooserAnswers) {
    const fs::path photo = WritePng("badge.png", 256, 2048);
    struct Case {
        const char* name;
        std::string body;  // empty: the chooser is not installed
        bool success;
        std::string error;
    };
    // The first case sleeps so that the chooser is still open after one frame. Status 1 and a
    // status 0 without a path both count as cancelled; status 3 is reported by number. The missing
    // chooser has no exact text here because only part of its message is compared.
    const Case cases[] = {
        {"picked", "sleep 0.2; echo '" + photo.string() + "'", true, ""},
        {"cancelled", "exit 1", false, "cancelled"},
        {"closed without a file", "exit 0", false, "cancelled"},
        {"broken", "exit 3", false, "the file chooser failed with status 3"},
        {"missing", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program =
            c.body.empty() ? (dir / "no-such-chooser").string() : FakeChooser(c.body).string();
        MediaPicker::SetInstance(std::make_unique<DesktopMediaPicker>(program));
        std::optional<MediaPickResult> result;
        MediaPicker::Instance().PickImage(1024, Into(result));
        Step();
        if (c.success) {
            EXPECT_FALSE(result) << "frames go on while the chooser is open";
        }
        ASSERT_TRUE(Await(result));
        EXPECT_EQ(result->success, c.success);
        if (c.body.empty()) {
            EXPECT_NE(result->errorMessage.find("is not installed"), std::string::npos)
                << result->errorMessage;
            // No script ran in this case, so the arguments file still belongs to the one before.
            continue;
        }
        EXPECT_EQ(result->errorMessage, c.error);
        const auto args = ChooserArgs();
        ASSERT_GE(args.size(), 2u);
        EXPECT_EQ(args[0], "--file-selection");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(args.back().rfind("--file-filter=", 0), 0u) << args.back();
        if (c.success) {
            ASSERT_TRUE(result->media.thumbnail);
            // Here the height is the longer side: 256 x 2048 halves to 128 x 1024.
            EXPECT_EQ(result->media.thumbnail->Height(), 1024);
            EXPECT_EQ(result->media.thumbnail->Width(), 128);
            EXPECT_EQ(result->media.path, photo.string());
            EXPECT_EQ(result->media.type, "image/png");
        }
    }
}

TEST_F(MediaPickerTest, TheDesktopPickerHasNoCameraAndOneChooserAtATime) {
    // Five seconds keep the first chooser open while the second request is made and refused.
    MediaPicker::SetInstance(std::make_unique<DesktopMediaPicker>(FakeChooser("sleep 5").string()));
    std::optional<MediaPickResult> camera;
    MediaPicker::Instance().TakePicture(1024, Into(camera));
    ASSERT_TRUE(Await(camera));
    EXPECT_FALSE(camera->success);
    EXPECT_EQ(camera->errorMessage, "not available");

    std::optional<MediaPickResult> first;
    std::optional<MediaPickResult> second;
    MediaPicker::Instance().PickImage(1024, Into(first));
    MediaPicker::Instance().PickImage(1024, Into(second));
    ASSERT_TRUE(Await(second));
    EXPECT_EQ(second->errorMessage, "the file chooser is already open");
    EXPECT_FALSE(first);
    // Replacing the picker ends the chooser it started instead of waiting for it.
    MediaPicker::SetInstance(nullptr);
    // A few more frames would give a callback that was still queued its chance to run.
    Step(3);
    EXPECT_FALSE(first) << "a request dropped with its picker never answers";
}

TEST_F(MediaPickerTest, ThePickCommandScriptsTheNextAnswer) {
    RegisterPickCommand();
    AutomationDriver driver(engine);
    const fs::path photo = WritePng("doc.png", 10, 10);
    std::vector<std::string> calls;
    MediaPicker::SetInstance(std::make_unique<RecordingPicker>(calls));

    using nlohmann::json;
    // Three commands that must be refused: a file that does not exist, neither a file nor a
    // failure, and a failure that is not a string.
    EXPECT_FALSE(driver.Execute({{"cmd", "pick"}, {"file", (dir / "missing.png").string()}})["ok"]);
    EXPECT_FALSE(driver.Execute({{"cmd", "pick"}})["ok"]);
    EXPECT_FALSE(driver.Execute({{"cmd", "pick"}, {"fail", 3}})["ok"]);
    EXPECT_FALSE(MediaPicker::HasScriptedAnswer()) << "a failed command changes nothing";

    EXPECT_TRUE(driver.Execute({{"cmd", "pick"}, {"fail", "denied"}})["ok"]);
    std::optional<MediaPickResult> failed;
    MediaPicker::Instance().TakePicture(1024, Into(failed));
    ASSERT_TRUE(Await(failed));
    EXPECT_EQ(failed->errorMessage, "denied");

    EXPECT_TRUE(driver.Execute({{"cmd", "pick"}, {"file", photo.string()}})["ok"]);
    std::optional<MediaPickResult> picked;
    MediaPicker::Instance().PickImage(1024, Into(picked));
    ASSERT_TRUE(Await(picked));
    EXPECT_TRUE(picked->success);
    EXPECT_EQ(picked->media.path, photo.string());
    EXPECT_TRUE(calls.empty());
    // Commands are registered statically, so this one would outlive the local driver.
    AutomationDriver::UnregisterCommand("pick");
}

}  // namespace
}  // namespace platform
