/*
 * Runs picture downloads against a scripted server and checks the result, the texture and what is
 * left of the response body. One server and one frame loop serve all the cases; each case scripts
 * its reply, starts a coroutine that awaits the download, and steps the loop until that coroutine
 * sets a flag.
 */
#include "platform/render/TextureDownload.h"

#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "support/ScriptedHttpServer.h"
#include "support/engine/FrameLoop.h"

namespace {

// Both references are used once the task is running, so the caller's variables must outlive it.
platform::FrameTask Fetch(platform::TextureDownload& download, bool& finished) {
    co_await download.Send();
    finished = true;
}

TEST(TextureDownloadTest, DecodesThePictureOrReportsDataProcessingError) {
    // The sides are unequal, so a swapped width and height would fail the checks below.
    const std::optional<std::vector<std::uint8_t>> png =
        platform::Texture::Blank(3, 2)->EncodePng();
    ASSERT_TRUE(png);
    struct Case {
        const char* name;
        int status;
        std::string body;
        platform::RequestResult result;
        bool hasTexture;
    };
    // The 404 carries the same valid PNG as the first case, so only the status can account for the
    // missing texture.
    const Case cases[] = {
        {"a PNG", 200, std::string(png->begin(), png->end()), platform::RequestResult::Success,
         true},
        {"bytes that are no picture", 200, "<html>oops</html>",
         platform::RequestResult::DataProcessingError, false},
        {"an error status", 404, std::string(png->begin(), png->end()),
         platform::RequestResult::ProtocolError, false},
    };
    ScriptedHttpServer server;
    FrameLoop loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("/picture", {c.status, c.body, "image/png"});
        platform::TextureDownload download(server.BaseUrl() + "/picture");
        bool finished = false;
        loop.Host().StartTask(Fetch(download, finished));
        ASSERT_TRUE(loop.StepUntil([&] { return finished; }));
        EXPECT_EQ(download.Request().Result(), c.result);
        EXPECT_EQ(download.GetTexture() != nullptr, c.hasTexture);
        if (c.hasTexture) {
            EXPECT_EQ(download.GetTexture()->Width(), 3);
            EXPECT_EQ(download.GetTexture()->Height(), 2);
            // The encoded bytes are not kept beside the pixels.
            EXPECT_TRUE(download.Request().Text().empty());
        }
    }
}

}  // namespace
