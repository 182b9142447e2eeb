#include "platform/media/CameraDevices.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

namespace {

std::unique_ptr<CameraDevices>& Installed() {
    static std::unique_ptr<CameraDevices> devices;
    return devices;
}

}  // namespace

CameraDevices& CameraDevices::Instance() {
    auto& devices = Installed();
    if (!devices) {
        devices = std::make_unique<V4l2CameraDevices>();
    }
    return *devices;
}

void CameraDevices::SetInstance(std::unique_ptr<CameraDevices> devices) {
    Installed() = std::move(devices);
}

V4l2CameraDevices::V4l2CameraDevices(std::filesystem::path folder) : folder(std::move(folder)) {}

bool V4l2CameraDevices::AnyPresent() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().rfind("video", 0) == 0 &&
            IsCaptureDevice(entry.path())) {
            return true;
        }
    }
    return false;
}

bool V4l2CameraDevices::IsCaptureDevice(const std::filesystem::path& node) {
    std::error_code error;
    // Only character devices: opening a stray file or a FIFO named like one does nothing good.
    if (!std::filesystem::is_character_file(node, error)) {
        return false;
    }
    // Non-blocking, so a camera busy in another program still answers the query.
    const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    v4l2_capability capability{};
    int result = 0;
    do {
        result = ioctl(fd, VIDIOC_QUERYCAP, &capability);
    } while (result < 0 && errno == EINTR);
    close(fd);
    if (result < 0) {
        return false;
    }
    // The node's own capabilities when the driver reports them, else the whole device's.
    const __u32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                           ? capability.device_caps
                           : capability.capabilities;
    return (caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) != 0;
}

}  // namespace platform
