#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/MediaPickResult.h"

namespace platform {

// The gallery picker and the camera. A request reports once, on the main thread inside a
// later frame, never from inside the call that made it. A scripted answer (the automation
// command `pick`, tests) takes the place of the next request of either kind, so nothing is
// opened for it.
class MediaPicker {
public:
    using Callback = std::function<void(const MediaPickResult&)>;
    // The largest thumbnail side a request may ask for.
    static constexpr int kMaxThumbnailSide = 1024;

    virtual ~MediaPicker() = default;

    void PickImage(int maxThumbnailSide, Callback callback);
    void TakePicture(int maxThumbnailSide, Callback callback);

    // The picker of this run: the desktop back end unless another was installed.
    static MediaPicker& Instance();
    // Replaces the back end (another platform, tests); null restores the desktop one.
    static void SetInstance(std::unique_ptr<MediaPicker> picker);

    // The next request of either kind gets this file, read as if the user had picked it.
    static void ScriptNextFile(const std::filesystem::path& file);
    // The next request of either kind fails with this reason.
    static void ScriptNextFailure(const std::string& reason);
    static bool HasScriptedAnswer();
    static void ClearScript();

    // Reads a picked picture file: its thumbnail (largest side at most `maxThumbnailSide`),
    // its media type from its extension, and its path; a failure when it does not decode.
    static MediaPickResult ReadPicture(const std::filesystem::path& file, int maxThumbnailSide);
    // "image/jpeg" for ".jpg" and ".jpeg", "image/png" for ".png", else "image/" + extension.
    static std::string MediaTypeOf(const std::filesystem::path& file);

protected:
    // The back end's own requests; `maxThumbnailSide` is already clamped to 1..1024.
    virtual void OpenGallery(int maxThumbnailSide, Callback callback) = 0;
    virtual void OpenCamera(int maxThumbnailSide, Callback callback) = 0;

    // Hands `result` to `callback` in the next frame.
    static void DeliverNextFrame(Callback callback, MediaPickResult result);

private:
    bool AnswerFromScript(int maxThumbnailSide, Callback& callback);
};

}  // namespace platform
