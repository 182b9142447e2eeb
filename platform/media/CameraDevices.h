#pragma once

#include <filesystem>
#include <memory>

namespace platform {

// Whether the device has a camera to take a picture with, so that a camera button is
// offered only where one would do something. Asked when the button may be shown (each time
// a profile's photos go into edit mode), so a camera plugged in meanwhile counts.
class CameraDevices {
public:
    virtual ~CameraDevices() = default;

    virtual bool AnyPresent() = 0;

    // The cameras of this run: V4l2CameraDevices on /dev unless another was installed.
    static CameraDevices& Instance();
    // Replaces the back end (another platform, tests); null restores the V4L2 one.
    static void SetInstance(std::unique_ptr<CameraDevices> devices);
};

// Linux: a camera is a `video*` node of the device folder that opens and answers V4L2's
// capability query as a video capture device (single- or multi-planar). A webcam's other
// nodes (metadata, output) and anything that is not a V4L2 device do not count.
class V4l2CameraDevices : public CameraDevices {
public:
    explicit V4l2CameraDevices(std::filesystem::path folder = "/dev");

    bool AnyPresent() override;
    static bool IsCaptureDevice(const std::filesystem::path& node);

private:
    std::filesystem::path folder;
};

}  // namespace platform
