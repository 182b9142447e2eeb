/*
 * Runs the picture download queue against a local HTTP server that can hold its answers back, so a
 * test decides when each download ends. Setting the url of an active ImageUrl puts it into the
 * static ImageLoader::list, from which the loader takes up to three at a time; Loaded turns true
 * once a picture has arrived. Because the list is shared by all tests in the process, the fixture
 * empties it before and after each one. The server handlers run on their own threads and share the
 * names started and released with the test under one mutex. Further tests cover the picture cache
 * on disk, the inspector summary and the rounded images.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/ImageLoader.h"
#include "data/ImageUrl.h"
#include "data/RoundedImage.h"
#include "platform/automation/Inspector.h"
#include "platform/core/Object.h"
#include "platform/net/ResponseCache.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

using platform::Object;

namespace {

// Serves /img/<name> as a small PNG, holding each answer until the test releases it;
// /private/<name> the same at once but marked no-store; /missing/<name> answers 404 at once.
// Records the order in which downloads arrive.
class PictureServer {
public:
    // Sets up the routes first, then the port, then the listening thread, and returns only when
    // the server runs, so Url() can be used at once.
    PictureServer() {
        // The 4 by 3 size is what the tests recognise: a texture of width 4 is this picture.
        auto texture = platform::Texture::Blank(4, 3);
        auto png = texture->EncodePng();
        picture.assign(png->begin(), png->end());
        server.Get("/img/(.*)",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       const std::string name = request.matches[1];
                       std::unique_lock<std::mutex> guard(lock);
                       // Noted before the wait, so Started() also counts downloads that are still
                       // being held.
                       started.push_back(name);
                       // Waiting gives up the lock, so other handlers and Release() can go on
                       // meanwhile. A name released before its request arrives passes straight
                       // through. After ten seconds the picture is sent anyway, so a forgotten
                       // release delays a test but does not hang it.
                       changed.wait_for(guard, std::chrono::seconds(10),
                                        [&] { return stopping || released.count(name) > 0; });
                       // Ends the connection with the reply, so that an idle one does not keep a
                       // server worker busy.
                       response.set_header("Connection", "close");
                       response.set_content(picture, "image/png");
                   });
        server.Get("/private/(.*)",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::lock_guard<std::mutex> guard(lock);
                       started.push_back(request.matches[1]);
                       response.set_header("Connection", "close");
                       // The no-store directive forbids a cache to keep this answer; the disk
                       // cache test depends on it.
                       response.set_header("Cache-Control", "private, no-store");
                       response.set_content(picture, "image/png");
                   });
        server.Get("/missing/(.*)",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::lock_guard<std::mutex> guard(lock);
                       started.push_back(request.matches[1]);
                       response.status = 404;
                       response.set_header("Connection", "close");
                       response.set_content("not here", "text/plain");
                   });
        // Binding happens here and not in the thread, so the port is known before anyone calls
        // Url().
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Without this wait the first request, or a very early stop(), could come before the
        // server is listening.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The order matters: held handlers are woken first, then the server stops, then the thread is
    // joined. A handler left waiting would hold up the join until its ten seconds ran out.
    ~PictureServer() {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // A released name stays released, so later requests for it are answered without waiting.
    void Release(const std::string& name) {
        {
            std::lock_guard<std::mutex> guard(lock);
            released.insert(name);
        }
        changed.notify_all();
    }
    // Returns a copy made under the lock, because handler threads may append at any moment.
    std::vector<std::string> Started() const {
        std::lock_guard<std::mutex> guard(lock);
        return started;
    }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string picture;
    // Mutable so that the const Started() can lock it.
    mutable std::mutex lock;
    std::condition_variable changed;
    std::set<std::string> released;
    std::vector<std::string> started;
    bool stopping = false;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is static and may still point at components of an earlier test.
        ImageLoader::list.clear();
        loader = &Object::Create("Services").AddComponent<ImageLoader>();
        harness.StepFrames(1);  // the loader's first frame starts its loop
    }
    void TearDown() override { ImageLoader::list.clear(); }

    // The active state is set before ImageUrl is added, so with `active` false the component is
    // hidden from the beginning and does not queue itself when its url is set.
    ImageUrl& Picture(const std::string& name, bool active = true) {
        Object& object = Object::Create(name);
        object.SetActive(active);
        object.AddComponent<platform::RectTransform>();
        object.AddComponent<platform::RawImage>();
        return object.AddComponent<ImageUrl>();
    }

    // Waits for at least `count` downloads. Tests that must rule out extra ones compare the exact
    // size afterwards.
    bool StartedCount(std::size_t count) {
        return harness.StepUntil([&] { return server.Started().size() >= count; });
    }

    // Outlives the harness, being declared first, so downloads still under way at the end of a
    // test have a server to talk to.
    PictureServer server;
    AppTestHarness harness;
    ImageLoader* loader = nullptr;
};

TEST_F(ImageLoaderTest, ABatchHoldsTheNextBackUntilAllItsDownloadsCompletedEvenAFailedOne) {
    LoggedErrors::Expect("Url: ");
    // The paths below are laid out for batches of three: a, b and c first, then d and e.
    ASSERT_EQ(ImageLoader::BatchSize(), 3);
    std::vector<ImageUrl*> pictures;
    const std::vector<std::string> paths{"/img/a", "/missing/b", "/img/c", "/img/d", "/img/e"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        pictures.push_back(&Picture("picture" + std::to_string(i)));
        pictures.back()->url.SetValue(server.Url(paths[i]));
    }
    ASSERT_TRUE(StartedCount(3));
    auto first = server.Started();
    // Compared as sets, because downloads of one batch run side by side and may arrive in any
    // order.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
              (std::set<std::string>{"a", "b", "c"}))
        << "the first three of the queue download together";

    // With b already refused and a answered, c alone keeps the batch open.
    server.Release("a");
    ASSERT_TRUE(harness.StepUntil([&] { return pictures[0]->Loaded.Value(); }));
    // Lets enough time pass for a download started too early to show up in the count.
    harness.StepFor(0.3);
    EXPECT_EQ(server.Started().size(), 3u) << "one slow download holds the batch";
    EXPECT_FALSE(pictures[1]->Loaded.Value()) << "a 404 leaves Loaded as it was";

    server.Release("c");
    // Finishing c ends the first batch, and the remaining two bring the total to 3 + 2 = 5.
    ASSERT_TRUE(StartedCount(5));
    auto started = server.Started();
    EXPECT_EQ(std::set<std::string>(started.begin() + 3, started.end()),
              (std::set<std::string>{"d", "e"}));
    server.Release("d");
    server.Release("e");
    ASSERT_TRUE(harness.StepUntil(
        [&] { return pictures[3]->Loaded.Value() && pictures[4]->Loaded.Value(); }));
    // Index 1 is left out: it is the 404, which must end up without a texture.
    for (std::size_t i : {0u, 2u, 3u, 4u}) {
        ASSERT_TRUE(pictures[i]->HasTexture()) << paths[i];
        EXPECT_EQ(pictures[i]->image->texture->Width(), 4);
    }
    EXPECT_FALSE(pictures[1]->HasTexture());

    const std::string failedUrl = server.Url("/missing/b");
    const auto errors = harness.ErrorLines();
    // Searching by the ending lets the exact comparison below show whatever text stands in front
    // of it.
    auto line = std::find_if(errors.begin(), errors.end(), [&](const std::string& l) {
        return l.size() > failedUrl.size() && l.ends_with("Url: " + failedUrl);
    });
    ASSERT_NE(line, errors.end());
    // The platform's error text, then "Url: " with nothing in between.
    EXPECT_EQ(*line, "HTTP/1.1 404 Not FoundUrl: " + failedUrl);
}

TEST_F(ImageLoaderTest, HiddenWhileQueuedLeavesTheQueueAndShownAgainIsQueuedWithLoadedFalse) {
    // Two downloads that never finish occupy the batch of three with a third, hidden one.
    ImageUrl& busy1 = Picture("busy1");
    ImageUrl& busy2 = Picture("busy2");
    ImageUrl& busy3 = Picture("busy3");
    busy1.url.SetValue(server.Url("/img/busy1"));
    busy2.url.SetValue(server.Url("/img/busy2"));
    busy3.url.SetValue(server.Url("/img/busy3"));
    // Once all three have started the queue is empty, so the sizes checked below count the later
    // pictures alone.
    ASSERT_TRUE(StartedCount(3));

    ImageUrl& waiting = Picture("waiting");
    waiting.url.SetValue(server.Url("/img/waiting"));
    ASSERT_EQ(ImageLoader::list.size(), 1u);
    // Hiding takes effect at once; no frame is stepped before the check.
    waiting.GetObject().SetActive(false);
    EXPECT_TRUE(ImageLoader::list.empty()) << "hidden without a picture: out of the queue";

    ImageUrl& inactive = Picture("inactive", false);
    inactive.url.SetValue(server.Url("/img/inactive"));
    EXPECT_TRUE(ImageLoader::list.empty()) << "an inactive component is queued when shown";

    server.Release("busy1");
    server.Release("busy2");
    server.Release("busy3");
    ASSERT_TRUE(harness.StepUntil([&] { return busy3.Loaded.Value(); }));
    // Extra time for the loader to begin another batch, if anything were still queued.
    harness.StepFor(0.2);
    EXPECT_EQ(server.Started().size(), 3u) << "the hidden component was not downloaded";

    // Showing the object queues it immediately, and the download itself waits for the next frames,
    // which is why Loaded is still false and the list holds one entry.
    waiting.GetObject().SetActive(true);
    EXPECT_FALSE(waiting.Loaded.Value());
    EXPECT_EQ(ImageLoader::list.size(), 1u);
    server.Release("waiting");
    ASSERT_TRUE(harness.StepUntil([&] { return waiting.Loaded.Value(); }));

    // Shown again with its picture: not queued again.
    waiting.GetObject().SetActive(false);
    waiting.GetObject().SetActive(true);
    // The texture it already holds is what keeps it out of the queue this time.
    EXPECT_TRUE(ImageLoader::list.empty());
    EXPECT_TRUE(waiting.Loaded.Value());
}

TEST_F(ImageLoaderTest, APictureShownOnceComesFromDiskAtTheNextStartButAPrivateOneNever) {
    // The cache is one instance shared by the process, so it is closed at the end to keep it out
    // of later tests.
    platform::ResponseCache& cache = platform::ResponseCache::Pictures();
    const auto folder = harness.DataDir() / "cache" / "pictures";
    ASSERT_TRUE(cache.Open(folder));
    const auto count = [&](const std::string& name) {
        const auto started = server.Started();
        return std::count(started.begin(), started.end(), name);
    };
    server.Release("kept");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        // New components with the same addresses are made in each round, so a picture cannot
        // simply be left over from the first one.
        ImageUrl& kept = Picture("kept" + std::to_string(start));
        ImageUrl& photo = Picture("photo" + std::to_string(start));
        kept.url.SetValue(server.Url("/img/kept"));
        photo.url.SetValue(server.Url("/private/photo"));
        ASSERT_TRUE(harness.StepUntil([&] { return kept.Loaded.Value() && photo.Loaded.Value(); }));
        EXPECT_EQ(kept.image->texture->Width(), 4);
        EXPECT_EQ(photo.image->texture->Width(), 4);
        // Still 1 in the second round, as the picture then comes from disk.
        EXPECT_EQ(count("kept"), 1);
        // One request per round, 1 and then 2, because the answer was not stored.
        EXPECT_EQ(count("photo"), start + 1);
        // As the next start does: the folder read afresh.
        ASSERT_TRUE(cache.Open(folder));
        // The single entry is the "kept" picture; the private one leaves nothing behind.
        EXPECT_EQ(cache.Count(), 1u);
    }
    cache.Close();
}

// There is no RawImage to put the picture on, yet anything waiting for Loaded must still be told
// that the download is over.
TEST_F(ImageLoaderTest, ComponentWithoutRawImageStillReportsLoadedAndInspectionShowsIt) {
    Object& object = Object::Create("bare");
    ImageUrl& bare = object.AddComponent<ImageUrl>();
    bare.url.SetValue(server.Url("/img/bare"));
    server.Release("bare");
    ASSERT_TRUE(harness.StepUntil([&] { return bare.Loaded.Value(); }));

    const nlohmann::json summary = platform::Inspector::Summarise(bare);
    // The defaults, an empty text and false, differ from the expected values, so a missing key
    // fails the check.
    EXPECT_EQ(summary.value("url", ""), server.Url("/img/bare"));
    EXPECT_EQ(summary.value("loaded", false), true);
}

TEST_F(ImageLoaderTest, RoundedImagesKeepTheirOwnSizeAndRadius) {
    struct Case {
        platform::Vec2 size;
        float radius;
    };
    Object& card = platform::UiFactory::Canvas("card", 0);
    std::vector<std::pair<RoundedImage*, Case>> images;
    for (const Case& c : {Case{{72, 72}, 10}, Case{{171, 112}, 14}}) {
        Object& object = Object::Create("rounded", &card);
        object.AddComponent<platform::RectTransform>().SetSize(c.size);
        auto& image = object.AddComponent<platform::Image>();
        auto& rounded = object.AddComponent<RoundedImage>();
        rounded.radius = c.radius;
        // Applies the radius to the image at once; the check that follows runs before any frame.
        rounded.Refresh();
        EXPECT_FLOAT_EQ(image.cornerRadius, c.radius);
        images.emplace_back(&rounded, c);
    }
    harness.StepFrames(1);
    // The layout pass tells the image that its rectangle changed size.
    images[0].first->GetObject().GetComponent<platform::RectTransform>()->SetSize({80, 60});
    harness.StepFrames(1);
    // Holds width, height and radius, followed by 0. The first image went from 72 by 72 to 80 by
    // 60 and kept its radius of 10, while the second, left alone, still has its own values.
    EXPECT_EQ(images[0].first->widthHeightRadius, (std::array<float, 4>{80, 60, 10, 0}));
    EXPECT_EQ(images[1].first->widthHeightRadius, (std::array<float, 4>{171, 112, 14, 0}));
}

}  // namespace
