/*
 * Routes picture requests either to a scripted answer or to the installed back end. PickImage and
 * TakePicture try the script first and otherwise pass a clamped thumbnail side to OpenGallery or
 * OpenCamera. Scripted answers go through DeliverNextFrame, so the callback runs after the request
 * has returned. The picker and the script are process-wide, and ReadPicture serves both scripted
 * files and the desktop chooser.
 */
#include "platform/media/MediaPicker.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/TimerService.h"
#include "platform/media/DesktopMediaPicker.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

std::unique_ptr<MediaPicker>& Installed() {
    static std::unique_ptr<MediaPicker> picker;
    return picker;
}

// The answer set by `pick`: a file to read, or a reason to fail with.
struct ScriptedAnswer {
    // When set, this decides the answer and `failure` is not looked at.
    std::optional<std::filesystem::path> file;
    std::string failure;
};

std::optional<ScriptedAnswer>& Script() {
    static std::optional<ScriptedAnswer> answer;
    return answer;
}

// Zero and negative sides become 1; anything above the limit becomes kMaxThumbnailSide.
int ClampSide(int side) {
    return std::clamp(side, 1, MediaPicker::kMaxThumbnailSide);
}

}  // namespace

void MediaPicker::PickImage(int maxThumbnailSide, Callback callback) {
    // The callback goes in by reference and is moved from only when a script answers, so it is
    // still whole for the back end below.
    if (AnswerFromScript(maxThumbnailSide, callback)) {
        return;
    }
    OpenGallery(ClampSide(maxThumbnailSide), std::move(callback));
}

void MediaPicker::TakePicture(int maxThumbnailSide, Callback callback) {
    if (AnswerFromScript(maxThumbnailSide, callback)) {
        return;
    }
    OpenCamera(ClampSide(maxThumbnailSide), std::move(callback));
}

bool MediaPicker::AnswerFromScript(int maxThumbnailSide, Callback& callback) {
    // Taking the answer out clears the script, so it serves exactly one request, whether gallery
    // or camera. The file is then read at once on the calling thread; only the delivery waits.
    std::optional<ScriptedAnswer> answer = std::exchange(Script(), std::nullopt);
    if (!answer) {
        return false;
    }
    MediaPickResult result = answer->file ? ReadPicture(*answer->file, ClampSide(maxThumbnailSide))
                                          : MediaPickResult::Failure(answer->failure);
    DeliverNextFrame(std::move(callback), std::move(result));
    return true;
}

MediaPicker& MediaPicker::Instance() {
    // The timer service outlives the picker, whose destructor cancels its timer.
    TimerService::Instance();
    auto& picker = Installed();
    if (!picker) {
        picker = std::make_unique<DesktopMediaPicker>();
    }
    return *picker;
}

void MediaPicker::SetInstance(std::unique_ptr<MediaPicker> picker) {
    // Destroys the previous picker. After a null, the next Instance call creates the desktop one
    // again.
    Installed() = std::move(picker);
}

void MediaPicker::ScriptNextFile(const std::filesystem::path& file) {
    // One answer is held at a time: scripting again before a request replaces the earlier one.
    Script() = ScriptedAnswer{file, {}};
}

void MediaPicker::ScriptNextFailure(const std::string& reason) {
    Script() = ScriptedAnswer{std::nullopt, reason};
}

bool MediaPicker::HasScriptedAnswer() {
    return Script().has_value();
}

void MediaPicker::ClearScript() {
    Script().reset();
}

// DesktopMediaPicker calls this on a worker thread, so it must not touch state that belongs to the
// main thread. A picture with no width or height fails like an unreadable one.
MediaPickResult MediaPicker::ReadPicture(const std::filesystem::path& file, int maxThumbnailSide) {
    std::shared_ptr<Texture> picture = Texture::FromFile(file.string());
    if (!picture || picture->Width() == 0 || picture->Height() == 0) {
        return MediaPickResult::Failure("the picture could not be read: " + file.string());
    }
    PickedMedia media;
    media.thumbnail = picture->Thumbnail(ClampSide(maxThumbnailSide));
    media.type = MediaTypeOf(file);
    media.path = file.string();
    return MediaPickResult::Success(std::move(media));
}

std::string MediaPicker::MediaTypeOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) {
        // extension() includes the dot: ".JPG" becomes "JPG", then "jpg", and ends as
        // "image/jpeg", while ".png" gives "image/png".
        extension.erase(0, 1);
    }
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of a non-ASCII extension can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "jpg" || extension == "jpeg") {
        return "image/jpeg";
    }
    if (extension == "svg") {
        return "image/svg+xml";
    }
    return "image/" + extension;
}

void MediaPicker::DeliverNextFrame(Callback callback, MediaPickResult result) {
    // A one-shot timer without an interval fires in the next frame on the main thread.
    TimerService::Instance().Register(
        0,
        [callback = std::move(callback), result = std::move(result)] {
            if (callback) {
                callback(result);
            }
        },
        false, TimerTime::Application);
}

}  // namespace platform
