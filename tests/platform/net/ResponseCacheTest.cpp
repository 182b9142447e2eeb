/*
 * Checks the on-disk response cache, first by itself and then behind WebRequest. The fixture gives
 * a test its own folder under the system's temporary directory, named from the process id and the
 * test name, and removes it before and after. A restart is imitated by opening a folder that was
 * filled earlier, so what the newly opened cache knows has to come from the files. The last test
 * sends requests to a scripted local server and counts what arrived there, which tells a kept
 * answer from a fetched one.
 */
#include "platform/net/ResponseCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebRequest.h"
#include "support/ScriptedHttpServer.h"
#include "support/engine/FrameLoop.h"

namespace fs = std::filesystem;

namespace {

class ResponseCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("response-cache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left files under the same process id and test
        // name, and the listings and counts below need an empty start.
        fs::remove_all(root);
        // The folder is named here but not created. Open has to make the root, cache and pictures
        // levels itself, and the mode checks on those three levels depend on that.
        folder = root / "cache" / "pictures";
    }
    void TearDown() override { fs::remove_all(root); }

    // Returns the permission bits without the file type. lstat looks at a link itself and not at
    // its target. If the call fails, info stays zeroed and the result is 0, which matches none of
    // the modes the tests expect.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
    // Lists folders as well as files, as paths relative to the root. The set makes the comparison
    // independent of the order in which the directory is read.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            names.insert(fs::relative(item.path(), root).string());
        }
        return names;
    }
    // Asks the cache for the name, so the tests do not repeat the hashing and keep working if the
    // naming scheme changes.
    fs::path FileOf(const std::string& url) const {
        return folder / platform::ResponseCache::FileNameFor(url);
    }
    // The coarse file clock ticks every few milliseconds; use order is read back from it.
    static void LetTheClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

    fs::path root;
    fs::path folder;
};

TEST_F(ResponseCacheTest, EntriesSurviveARestartInPrivateFilesNamedByHash) {
    // Used directly as a path, this URL would climb out of the folder. The exact listing further
    // down shows that its entry stays inside.
    const std::string escape = "http://h/../../../../etc/passwd";
    {
        platform::ResponseCache cache;
        ASSERT_TRUE(cache.Open(folder));
        EXPECT_TRUE(cache.Store("http://h/a.png", "picture a"));
        // The length is given because the body begins with a zero byte: built from the bare
        // literal, the string would end there and be empty. One zero, six letters and 0xFF make 8.
        EXPECT_TRUE(cache.Store(escape, std::string("\0binary\xFF", 8)));
        // A second store under the same URL replaces the first, so three stores leave two entries.
        EXPECT_TRUE(cache.Store("http://h/a.png", "picture a, again"));
        EXPECT_EQ(cache.Count(), 2u);
    }
    platform::ResponseCache cache;
    ASSERT_TRUE(cache.Open(folder));
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Load("http://h/a.png"), "picture a, again");
    EXPECT_EQ(cache.Load(escape), std::string("\0binary\xFF", 8));
    EXPECT_EQ(cache.Load("http://h/other.png"), std::nullopt);

    // Nothing but the two hashed files, in folders only the user may enter.
    EXPECT_EQ(Files(), (std::set<std::string>{
                           "cache", "cache/pictures",
                           "cache/pictures/" + FileOf("http://h/a.png").filename().string(),
                           "cache/pictures/" + FileOf(escape).filename().string()}));
    EXPECT_EQ(Mode(root), 0700u);
    EXPECT_EQ(Mode(root / "cache"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(FileOf(escape)), 0600u);
}

TEST_F(ResponseCacheTest, TheLeastRecentlyUsedGoFirstAlsoAfterARestart) {
    const std::string body(1000, 'x');
    // Room for three entries of this size, not four.
    const std::uint64_t bound = 3 * 1100;
    {
        platform::ResponseCache cache;
        ASSERT_TRUE(cache.Open(folder, bound));
        for (const char* url : {"u:a", "u:b", "u:c"}) {
            ASSERT_TRUE(cache.Store(url, body));
            LetTheClockTick();
        }
        ASSERT_TRUE(cache.Load("u:a"));  // a is now the most recently used
        LetTheClockTick();
        // From oldest to newest use the order is now b, c, a, since the load moved a behind c.
        // Storing d therefore pushes out b, although a was stored earlier.
        ASSERT_TRUE(cache.Store("u:d", body));
        EXPECT_EQ(cache.Count(), 3u);
        EXPECT_LE(cache.SizeBytes(), bound);
        EXPECT_FALSE(fs::exists(FileOf("u:b")));
        LetTheClockTick();
    }
    platform::ResponseCache cache;
    ASSERT_TRUE(cache.Open(folder, bound));
    // The order read back is c, a, d, so making room for e drops c. Had the load of a not been
    // recorded in the files, a would go here instead.
    ASSERT_TRUE(cache.Store("u:e", body));
    EXPECT_FALSE(cache.Load("u:c")) << "the oldest use, read back from the files";
    EXPECT_TRUE(cache.Load("u:a"));
    EXPECT_TRUE(cache.Load("u:d"));

    // A smaller bound at the next start drops the oldest until it fits; an entry larger than
    // the whole bound is never kept.
    platform::ResponseCache small;
    // 1100 bytes have room for one body of 1000, so two of the entries a, d and e must go. The
    // loads just above may fall into the same clock tick, so the count is checked and not which
    // entry stays.
    ASSERT_TRUE(small.Open(folder, 1100));
    EXPECT_EQ(small.Count(), 1u);
    EXPECT_FALSE(small.Store("u:big", std::string(2000, 'y')));
}

TEST_F(ResponseCacheTest, AnEntryThatDoesNotReadBackWholeIsDroppedAndStoredAgain) {
    using Damage = std::function<void(const fs::path& file)>;
    struct Case {
        const char* name;
        Damage damage;
    };
    // Reads the whole file, lets `edit` change the bytes in memory and writes them back. The inner
    // block closes the reader before the file is truncated, and the temporary writer closes at the
    // end of its statement, so the damage is on disk when the cache opens again.
    const auto rewrite = [](const fs::path& file, const std::function<void(std::string&)>& edit) {
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        edit(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::string url = "http://h/p.png";
    // The cases call for different checks. Cutting, growing and emptying change the size; flipping
    // the last byte leaves the size alone; and the copied entry is whole in itself but belongs to
    // another URL.
    const Case cases[] = {
        {"cut short",
         [&](const fs::path& f) { rewrite(f, [](std::string& b) { b.resize(b.size() / 2); }); }},
        {"one body byte changed",
         [&](const fs::path& f) { rewrite(f, [](std::string& b) { b.back() ^= 1; }); }},
        {"grown", [&](const fs::path& f) { rewrite(f, [](std::string& b) { b += "tail"; }); }},
        {"empty", [&](const fs::path& f) { rewrite(f, [](std::string& b) { b.clear(); }); }},
        {"another URL's entry under this name",
         [&](const fs::path& f) {
             // A second cache on the same folder writes a genuine entry for q, which then replaces
             // the file of p. A failed ASSERT in here leaves the lambda and not the test.
             platform::ResponseCache other;
             ASSERT_TRUE(other.Open(f.parent_path()));
             ASSERT_TRUE(other.Store("http://h/q.png", "picture of q"));
             fs::copy_file(f.parent_path() / platform::ResponseCache::FileNameFor("http://h/q.png"),
                           f, fs::copy_options::overwrite_existing);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's leftovers, among them the file of q.
        fs::remove_all(root);
        platform::ResponseCache cache;
        ASSERT_TRUE(cache.Open(folder));
        ASSERT_TRUE(cache.Store(url, "picture of p"));
        c.damage(FileOf(url));
        ASSERT_TRUE(cache.Open(folder));  // as at the next start
        // The damage may be noticed by Open or by Load, so the file is looked for after both have
        // run.
        EXPECT_EQ(cache.Load(url), std::nullopt);
        EXPECT_FALSE(fs::exists(FileOf(url)));
        ASSERT_TRUE(cache.Store(url, "picture of p"));
        EXPECT_EQ(cache.Load(url), "picture of p");
    }
}

TEST_F(ResponseCacheTest, OpeningTightensLooseModesClearsUnfinishedWritesAndRefusesALink) {
    {
        platform::ResponseCache cache;
        ASSERT_TRUE(cache.Open(folder));
        ASSERT_TRUE(cache.Store("u:a", "a"));
    }
    // Loosens the folder to 0755 and the entry to 0644, so that the modes found after Open can
    // come from nothing but Open.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(FileOf("u:a"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
    std::ofstream(folder / "tmp-0123456789abcdef") << "half a picture";
    platform::ResponseCache cache;
    ASSERT_TRUE(cache.Open(folder));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(FileOf("u:a")), 0600u);
    EXPECT_FALSE(fs::exists(folder / "tmp-0123456789abcdef"));
    // Tightening the modes and clearing the leftover must not cost the finished entry beside them.
    EXPECT_EQ(cache.Load("u:a"), "a");

    // A link in the folder's place could point anywhere: the cache stays off.
    const fs::path elsewhere = root / "elsewhere";
    // The link leads to a real, writable folder, so the refusal comes from the link itself and not
    // from a missing target. After the failed Open a Store has to fail too and write nothing
    // through the link.
    fs::create_directories(elsewhere);
    const fs::path link = root / "linked";
    fs::create_directory_symlink(elsewhere, link);
    platform::ResponseCache linked;
    EXPECT_FALSE(linked.Open(link));
    EXPECT_FALSE(linked.Store("u:a", "a"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(ResponseCacheDirectivesTest, NoStoreAndNoCacheKeepAResponseOut) {
    // Directives are compared as whole names, regardless of case, surrounding blanks or an
    // argument: no-cache="Set-Cookie" keeps the response out, while no-storex is some other word
    // and does not. max-age plays no part, so even max-age=0 may be stored.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"public, max-age=3600", true},
        {"max-age=0", true},
        {"private", true},
        {"private, no-store", false},
        {"No-Store", false},
        {" no-cache ", false},
        {"no-cache=\"Set-Cookie\", max-age=60", false},
        {"no-storex", true},
    };
    for (const auto& [value, mayStore] : cases) {
        EXPECT_EQ(platform::ResponseCache::MayStore(value), mayStore) << value;
    }
}

// The coroutine holds references, so the request and the flag must outlive the task.
platform::FrameTask SendTask(platform::WebRequest& request, bool& finished) {
    co_await request.Send();
    finished = true;
}

// Through WebRequest: a kept answer is served without the network, what the server forbids
// or what fails is not kept, and a kept body the processor refuses is fetched again.
TEST_F(ResponseCacheTest, RequestsAreAnsweredFromTheCacheOnlyWithWhatMayBeKept) {
    ScriptedHttpServer server;
    server.Script("/public.png",
                  {200, "public bytes", "image/png", {{"Cache-Control", "public, max-age=3600"}}});
    server.Script("/photo.jpg",
                  {200, "photo bytes", "image/jpeg", {{"Cache-Control", "private, no-store"}}});
    server.Script("/gone.png", {404, "not here", "text/plain"});
    // Nothing in the status or headers forbids keeping this answer; the body processor's refusal
    // alone has to keep it out.
    server.Script("/odd.png", {200, "not a picture", "image/png"});
    platform::ResponseCache cache;
    ASSERT_TRUE(cache.Open(folder));
    FrameLoop loop;
    // Refuses a body saying "not a picture", as a decoder would.
    const auto get = [&](const std::string& path) {
        // Held on the heap so that its address stays the same while the task refers to it and
        // after it is handed to the caller.
        auto request = std::make_unique<platform::WebRequest>(server.BaseUrl() + path);
        request->CacheIn(cache);
        request->ProcessBodyWith([](std::string& body) -> std::optional<std::string> {
            if (body == "not a picture") {
                return std::string("undecodable");
            }
            return std::nullopt;
        });
        bool finished = false;
        loop.Host().StartTask(SendTask(*request, finished));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return the request.
        EXPECT_TRUE(loop.StepUntil([&] { return finished; }));
        return request;
    };
    // Counts the requests for a path that reached the server; an answer from the cache adds
    // nothing.
    const auto hits = [&](const std::string& path) {
        std::size_t count = 0;
        for (const auto& received : server.Requests()) {
            count += received.path == path ? 1 : 0;
        }
        return count;
    };

    // The first round gives the cache its chance to keep an answer, and the second shows whether
    // it did: the public picture stays at one hit, the other three reach two.
    for (int i = 0; i < 2; ++i) {
        for (const char* path : {"/public.png", "/photo.jpg", "/gone.png", "/odd.png"}) {
            get(path);
        }
    }
    const auto again = get("/public.png");
    EXPECT_TRUE(again->FromCache());
    EXPECT_EQ(again->Result(), platform::RequestResult::Success);
    EXPECT_EQ(again->ResponseCode(), 200);
    EXPECT_EQ(again->Text(), "public bytes");
    EXPECT_EQ(hits("/public.png"), 1u);
    EXPECT_EQ(hits("/photo.jpg"), 2u) << "no-store is never kept";
    EXPECT_EQ(hits("/gone.png"), 2u);
    EXPECT_EQ(hits("/odd.png"), 2u);
    EXPECT_EQ(cache.Count(), 1u);

    // A kept body that no longer processes is dropped and fetched from the server again.
    cache.Store(server.BaseUrl() + "/public.png", "not a picture");
    // The cache now offers a body the processor refuses. One send must get past that: drop the
    // entry, ask the server, which takes its hits from 1 to 2, and keep the fresh body in place of
    // the bad one.
    const auto refetched = get("/public.png");
    EXPECT_FALSE(refetched->FromCache());
    EXPECT_EQ(refetched->Text(), "public bytes");
    EXPECT_EQ(hits("/public.png"), 2u);
    EXPECT_EQ(cache.Load(server.BaseUrl() + "/public.png"), "public bytes");
}

}  // namespace
