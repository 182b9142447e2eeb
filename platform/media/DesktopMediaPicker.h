#pragma once

#include <sys/types.h>

#include <future>
#include <optional>
#include <string>

#include "platform/core/TimerService.h"
#include "platform/media/MediaPicker.h"

namespace platform {

// The Linux desktop back end: the gallery is zenity's file chooser, run as a child process
// whose answer is read from a non-blocking pipe once a frame, and whose picture is decoded
// off the main thread, so the frame loop never waits for the user or the decoder. There is
// no camera on the desktop.
class DesktopMediaPicker : public MediaPicker {
public:
    static constexpr const char* kCameraUnavailable = "not available";

    // `program` is looked up in PATH unless it holds a slash.
    explicit DesktopMediaPicker(std::string program = "zenity");
    DesktopMediaPicker(const DesktopMediaPicker&) = delete;
    DesktopMediaPicker& operator=(const DesktopMediaPicker&) = delete;
    // Ends a chooser still open (only the child this picker started).
    ~DesktopMediaPicker() override;

    bool IsBusy() const { return child > 0 || decoding.valid(); }

protected:
    void OpenGallery(int maxThumbnailSide, Callback callback) override;
    void OpenCamera(int maxThumbnailSide, Callback callback) override;

private:
    void Poll();
    void ReadChildOutput();
    void Finish(MediaPickResult result);
    void StopPolling();

    std::string program;
    pid_t child = -1;
    int outputFd = -1;
    std::string output;
    int thumbnailSide = kMaxThumbnailSide;
    Callback pending;
    std::optional<TimerHandle> pollTimer;
    std::future<MediaPickResult> decoding;
};

}  // namespace platform
