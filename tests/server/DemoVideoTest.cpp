/*
 * Starts a server with the demo video turned on, waits until its health report says the file is
 * there, then downloads it by the link of the first section. The bytes are searched for MP4
 * markers, a partial download is compared with the whole one, and the file's mode is read from
 * disk.
 */
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "DemoVideo.h"
#include "ServerFixture.h"

namespace {

class DemoVideoTest : public ServerFixture {
protected:
    void SetUp() override {
        // Tested before the base set-up, which is therefore not run when ffmpeg is absent.
        if (!DemoVideo::HaveFfmpeg()) {
            GTEST_SKIP() << "ffmpeg is not installed";
        }
        ServerFixture::SetUp();
    }
    void Configure(ServerOptions& options) override { options.makeDemoVideo = true; }
};

// The seeded videos are a real MP4 that ffmpeg makes at start, streamable and served in ranges.
TEST_F(DemoVideoTest, IsARealMp4ServedInRanges) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The video may be finished after the server already answers, hence the polling; an absent
    // field counts as not ready.
    while (!Body(Get("/__admin/health")).value("demoVideo", false)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no demo video after a minute";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string token = SignInByPhone("+79160009201");
    std::string link = Body(Get("/api/v1/sections?page=0", token))[0]["videoLink"];
    std::string path = link.substr(baseUrl.size());

    auto whole = Client().Get(path.c_str());
    ASSERT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
    const std::string& mp4 = whole->body;
    ASSERT_GT(mp4.size(), 100000u);
    EXPECT_EQ(mp4.substr(4, 4), "ftyp");
    EXPECT_LT(mp4.find("moov"), mp4.find("mdat")) << "the index comes first, to play while loading";
    EXPECT_NE(mp4.find("avc1"), std::string::npos);
    EXPECT_NE(mp4.find("mp4a"), std::string::npos);

    // A suffix range asks for the last 1000 bytes. For a file of 200000 bytes the header would
    // read "bytes 199000-199999/200000".
    auto tail = Client().Get(path.c_str(), httplib::Headers{{"Range", "bytes=-1000"}});
    ASSERT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, mp4.substr(mp4.size() - 1000));
    EXPECT_EQ(tail->get_header_value("Content-Range"),
              "bytes " + std::to_string(mp4.size() - 1000) + "-" + std::to_string(mp4.size() - 1) +
                  "/" + std::to_string(mp4.size()));

    struct stat info {};
    ASSERT_EQ(stat((dataDir / "media" / "video" / "demo.mp4").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
