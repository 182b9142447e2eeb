#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/media/CameraDevices.h"
#include "support/TempDir.h"

namespace {

using platform::V4l2CameraDevices;

// What a device folder may hold under a camera's name without being a camera: a plain file,
// a FIFO, a character device that is no V4L2 device, a folder, a dangling link.
TEST(CameraDevicesTest, OnlyANodeAnsweringAsAV4l2CaptureDeviceCounts) {
    TempDir folder("medlearn-video");
    const std::filesystem::path dir = folder.Path();
    std::ofstream(dir / "video0") << "not a device";
    ASSERT_EQ(mkfifo((dir / "video1").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir / "video2");
    std::filesystem::create_directory(dir / "video3");
    std::filesystem::create_symlink(dir / "gone", dir / "video4");
    for (const char* name : {"video0", "video1", "video2", "video3", "video4"}) {
        EXPECT_FALSE(V4l2CameraDevices::IsCaptureDevice(dir / name)) << name;
    }
    EXPECT_FALSE(V4l2CameraDevices(dir).AnyPresent());
    EXPECT_FALSE(V4l2CameraDevices(dir / "missing").AnyPresent());
    // The real folder answers without failing, whatever this machine has.
    V4l2CameraDevices().AnyPresent();
}

}  // namespace
