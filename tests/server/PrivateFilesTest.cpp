/*
 * Checks who can read the data folder and how its files are served. The fixture prepares a folder
 * with loose modes and captures std::cerr in Configure, so that the server's warning about it
 * lands in `log`. One test then walks the folder on disk; the other uploads photos and compares
 * the response headers of private and public pictures.
 */
#include <sys/stat.h>

#include <regex>
#include <sstream>

#include "ServerFixture.h"

namespace {

namespace fs = std::filesystem;

// A failed stat gives 01000, a bit outside the 0777 mask, so it can't equal a mode that a test
// expects.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 01000;
}

class PrivateFilesTest : public ServerFixture {
protected:
    // A data folder left readable by everyone, as older versions made it.
    void Configure(ServerOptions& options) override {
        fs::create_directories(options.dataDir / "media" / "sections");
        std::ofstream(options.dataDir / "media" / "sections" / "old.svg") << "<svg/>";
        // The modes are set explicitly because those given at creation depend on the umask.
        chmod(options.dataDir.c_str(), 0755);
        chmod((options.dataDir / "media").c_str(), 0755);
        chmod((options.dataDir / "media" / "sections" / "old.svg").c_str(), 0644);
        previousLog = std::cerr.rdbuf(log.rdbuf());
    }
    // std::cerr must get its own buffer back before `log` is destroyed with the fixture.
    void TearDown() override {
        RestoreLog();
        ServerFixture::TearDown();
    }
    // Clearing the pointer makes a second call harmless, so a test may restore the stream early
    // and TearDown can still call this.
    void RestoreLog() {
        if (previousLog) {
            std::cerr.rdbuf(previousLog);
            previousLog = nullptr;
        }
    }
    httplib::Result Upload(const std::string& token, const std::string& content) {
        httplib::MultipartFormDataItems items = {{"file", content, "photo.jpeg", "image/jpeg"}};
        return Client().Post("/api/v1/uploads",
                             httplib::Headers{{"Authorization", "Bearer " + token}}, items);
    }

    std::stringstream log;
    std::streambuf* previousLog = nullptr;
};

TEST_F(PrivateFilesTest, EveryFolderAndFileIsPrivateAndLooserOnesAreTightened) {
    std::string token = SignInByPhone("+79160009101");
    auto uploaded = Upload(token, std::string("\xFF\xD8\xFF\xE0", 4) + std::string(1000, 'j'));
    ASSERT_EQ(uploaded->status, 201);
    RestoreLog();

    EXPECT_NE(log.str().find("old.svg\" was readable by other users; now private"),
              std::string::npos)
        << log.str();
    // The recursive iterator doesn't return the folder it starts from, so that one is added by
    // hand.
    std::vector<fs::path> paths = {dataDir};
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        paths.push_back(entry.path());
    }
    // Guards the loop below against passing on a nearly empty folder.
    EXPECT_GT(paths.size(), 20u);
    for (const fs::path& path : paths) {
        EXPECT_EQ(ModeOf(path), fs::is_directory(path) ? 0700u : 0600u) << path;
    }
}

TEST_F(PrivateFilesTest, DocumentPhotosHaveUnguessableNamesAndAreNeverCached) {
    std::string token = SignInByPhone("+79160009102");
    // A phone's photo of 6 MB, above the old 5 MiB limit and below the client's 20 MiB.
    std::string photo = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(6'000'000, 'j');
    auto uploaded = Upload(token, photo);
    ASSERT_EQ(uploaded->status, 201) << uploaded->body;
    std::string url = Body(uploaded)["path"];
    // The name is 32 hex digits and keeps nothing of the "photo.jpeg" that was sent.
    EXPECT_TRUE(std::regex_search(url, std::regex("/media/uploads/[0-9a-f]{32}\\.jpeg$"))) << url;

    auto served = Client().Get(url.substr(baseUrl.size()).c_str());
    ASSERT_EQ(served->status, 200);
    EXPECT_EQ(served->body.size(), photo.size());
    EXPECT_EQ(served->get_header_value("Cache-Control"), "private, no-store");
    EXPECT_EQ(served->get_header_value("X-Content-Type-Options"), "nosniff");

    // Seeded documents must follow the same naming rule as uploaded ones.
    std::string seeded = Profile(SignInByPhone("+79990000001"))["uploads"][0]["path"];
    EXPECT_TRUE(std::regex_search(seeded, std::regex("/media/uploads/[0-9a-f]{32}\\.svg$")))
        << seeded;
    // A section picture is public, so unlike a document it may be cached, here for an hour.
    std::string picture =
        Body(Get("/api/v1/sections?page=0", token))[0]["logo"]["path"].get<std::string>();
    auto public_ = Client().Get(picture.substr(baseUrl.size()).c_str());
    EXPECT_EQ(public_->get_header_value("Cache-Control"), "public, max-age=3600");
    EXPECT_EQ(public_->get_header_value("X-Content-Type-Options"), "nosniff");

    // 21 << 20 is 21 MiB, just over the limit of 20 MiB.
    EXPECT_EQ(Upload(token, std::string("\xFF\xD8\xFF", 3) + std::string(21 << 20, 'j'))->status,
              413);
}

}  // namespace
