/*
 * Checks that the file backend keeps credentials in a private file that is replaced whole and
 * reads damaged content as empty, and that the store keeps values out of the log. The backend
 * tests read back through a second object, so what they see has come from disk. The store is one
 * shared instance, so each logging case opens it on its own path before using it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/FileCredentialBackend.h"
#include "support/TempDir.h"
#include "support/engine/LoggedErrors.h"

using platform::CredentialStore;
using platform::FileCredentialBackend;

namespace {

// Unusual enough that it is unlikely to turn up in a log line by chance.
constexpr const char* kSecret = "s3cr3t-token-7f1d9a";

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        file = dir / "credentials.json";
    }

    // Directory order is unspecified, so comparing the result with a list is reliable only while a
    // single name is expected.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    // A failed call is recorded without ending the test, and the zeroed struct is returned.
    static struct stat Stat(const std::filesystem::path& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }

public:
    // Public because the case lambdas reach these through a CredentialStoreTest reference, while a
    // TEST_F body belongs to a derived class, which may not use protected members that way.
    // `folder` comes first, as `dir` is initialised from it.
    TempDir folder{"medlearn-cred"};
    std::filesystem::path dir = folder.Path();
    std::filesystem::path file;
};

TEST_F(CredentialStoreTest, FileIsPrivateAndReplacedWholeOnEveryWrite) {
    // A file left readable by others is replaced by a private one, not rewritten in place.
    { std::ofstream(file) << "{}"; }
    ::chmod(file.c_str(), 0644);
    // A different inode number afterwards shows that another file took this one's place; writing
    // in place would keep the number.
    ino_t before = Stat(file).st_ino;

    FileCredentialBackend backend(file);
    ASSERT_TRUE(backend.Set("token", kSecret));
    struct stat st = Stat(file);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(st.st_ino, before) << "the file was rewritten in place, not replaced";
    EXPECT_EQ(Entries(), std::vector<std::string>{"credentials.json"}) << "a temporary was left";

    ASSERT_TRUE(backend.Set("other", "x"));
    backend.Delete("other");
    EXPECT_EQ(Stat(file).st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"credentials.json"});

    FileCredentialBackend reader(file);
    EXPECT_EQ(reader.Get("token"), kSecret);
    EXPECT_FALSE(reader.Get("other").has_value());
    EXPECT_EQ(reader.Keys(), std::vector<std::string>{"token"});
}

TEST_F(CredentialStoreTest, DamagedFileReadsAsEmptyAndIsReplacedOnWrite) {
    { std::ofstream(file) << "{\"token\": \"half"; }
    FileCredentialBackend backend(file);
    EXPECT_FALSE(backend.Get("token").has_value());
    EXPECT_TRUE(backend.Keys().empty());
    ASSERT_TRUE(backend.Set("token", kSecret));
    EXPECT_EQ(FileCredentialBackend(file).Get("token"), kSecret);
}

TEST_F(CredentialStoreTest, StoreOperationsNeverLogTheValue) {
    LoggedErrors::Expect("Credential store cannot write its file");
    LoggedErrors::Expect("Credential store could not keep the value");
    struct Case {
        const char* name;
        std::function<void(CredentialStoreTest&)> run;
        bool reportsAnError;
    };
    const Case cases[] = {
        {"working store",
         [](CredentialStoreTest& t) {
             CredentialStore& store = CredentialStore::Instance();
             store.Open(t.dir, CredentialStore::Mode::FileOnly);
             store.SetString("token", kSecret);
             EXPECT_TRUE(store.HasKey("token"));
             EXPECT_EQ(store.GetString("token"), kSecret);
             store.DeleteKey("token");
             EXPECT_FALSE(store.HasKey("token"));
             EXPECT_EQ(store.GetString("token", "none"), "none");
         },
         false},
        {"store whose file cannot be written",
         [](CredentialStoreTest& t) {
             // A plain file where the folder should be makes every write fail.
             std::filesystem::path blocker = t.dir / "blocker";
             { std::ofstream(blocker) << "x"; }
             CredentialStore& store = CredentialStore::Instance();
             store.Open(blocker, CredentialStore::Mode::FileOnly);
             store.SetString("token", kSecret);
             EXPECT_FALSE(store.HasKey("token"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks where the log ends now, so lines from an earlier case are not counted against this
        // one.
        std::size_t from = platform::Log::LineCount();
        c.run(*this);
        std::size_t next = 0;
        bool error = false;
        for (const auto& line : platform::Log::Since(from, next)) {
            EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
            // Stays true once an error line is seen, so a later line of another level cannot clear
            // it.
            error = error || line.level == platform::LogLevel::Error;
        }
        EXPECT_EQ(error, c.reportsAnError);
    }
}

}  // namespace
