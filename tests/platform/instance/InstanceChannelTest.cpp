/*
 * Runs both ends of an InstanceChannel over real Unix sockets inside a temporary folder made for
 * each test. Locate turns a data folder into the paths of a channel, Open claims them, Send
 * delivers one message per connection and Poll collects the messages whose senders have finished.
 * Send returns before the owner polls, so one thread can play both sides; only the crash test
 * needs a second process. The tests also cover file modes, stale files, linked folders and
 * overlong paths.
 */
#include "platform/instance/InstanceChannel.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Status = InstanceChannel::OpenStatus;
using SendStatus = InstanceChannel::SendStatus;

class InstanceChannelTest : public ::testing::Test {
protected:
    InstanceChannelTest() {
        // mkdtemp writes the chosen name over the X letters, so it needs a writable string rather
        // than a literal.
        std::string pattern = (fs::temp_directory_path() / "medlearn-channel-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        runtime = root / "runtime";
        fs::create_directories(runtime);
        // Sets the mode to exactly 0700, whatever the umask made of it.
        fs::permissions(runtime, fs::perms::owner_all);
        // Only the path is set; the folder itself is not created here.
        dataDir = root / "data";
    }
    ~InstanceChannelTest() override {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which would end the
        // process from inside a destructor.
        fs::remove_all(root, ignored);
    }

    InstanceChannelPlace Place() const { return InstanceChannel::Locate(dataDir, runtime.c_str()); }

    // lstat looks at a link itself instead of its target. The mask drops the file type but keeps
    // the setuid, setgid and sticky bits, so comparing with 0700 also proves those are off.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    // A sender that connects and then writes on its own schedule.
    static int Connect(const InstanceChannelPlace& place) {
        // The caller owns the returned descriptor and has to close it. Nothing has been written
        // yet, so the owner sees an open connection without a finished message.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, place.socket.c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    fs::path root;
    fs::path runtime;
    fs::path dataDir;
};

TEST_F(InstanceChannelTest, EachDataFolderHasOneChannelWhateverItsSpelling) {
    fs::create_directories(dataDir);
    const InstanceChannelPlace place = Place();
    EXPECT_EQ(place.folder, runtime / "medlearn");
    EXPECT_EQ(place.socket.parent_path(), place.folder);
    EXPECT_EQ(place.socket.extension(), ".sock");
    // The spellings differ in a trailing slash, a dot or a detour through "other", a folder that
    // is never created, yet they must all name one socket.
    for (const fs::path& spelling :
         {root / "data/", root / "./data", root / "other/../data", root / "data/."}) {
        SCOPED_TRACE(spelling.string());
        EXPECT_EQ(InstanceChannel::Locate(spelling, runtime.c_str()).socket, place.socket);
    }
    EXPECT_NE(InstanceChannel::Locate(root / "data2", runtime.c_str()).socket, place.socket);

    // Without a usable runtime folder the channel lives in the data folder itself.
    const fs::path fallback = dataDir / "instance" / "handover.sock";
    // The cast gives the null the same type as the literals; without it the element type of the
    // list could not be deduced.
    for (const char* unusable :
         {static_cast<const char*>(nullptr), "", "relative/runtime", "/no/such/runtime/folder"}) {
        SCOPED_TRACE(unusable == nullptr ? "(unset)" : unusable);
        EXPECT_EQ(InstanceChannel::Locate(dataDir, unusable).socket, fallback);
    }
}

TEST_F(InstanceChannelTest, TheOwnerReceivesWholeMessagesAndHoldsOthersOff) {
    auto opened = InstanceChannel::Open(Place());
    ASSERT_EQ(opened.status, Status::Owned) << opened.error;
    InstanceChannel& channel = *opened.channel;
    EXPECT_EQ(Mode(Place().folder), 0700u);
    EXPECT_EQ(Mode(Place().socket), 0600u);
    EXPECT_EQ(Mode(Place().lock), 0600u);
    // The claim excludes a second Open even within the process that already owns the channel.
    EXPECT_EQ(InstanceChannel::Open(Place()).status, Status::HeldElsewhere);

    EXPECT_TRUE(channel.Poll().empty());
    // Three connections wait before a single Poll, which returns them in sending order. The empty
    // text counts as a message, and the newline does not split one in two.
    for (const char* message : {"vemo://main", "", "second\nline"}) {
        ASSERT_EQ(InstanceChannel::Send(Place(), message).status, SendStatus::Delivered);
    }
    EXPECT_EQ(channel.Poll(), (std::vector<std::string>{"vemo://main", "", "second\nline"}));
    EXPECT_TRUE(channel.Poll().empty());

    // Over the limit nothing arrives; at the limit the message does.
    std::string longest(InstanceChannel::kMaxMessageBytes, 'a');
    // Delivered tells that the text was handed over, not that the owner accepted it: the message
    // one byte too long gets the same status as the one that arrives.
    ASSERT_EQ(InstanceChannel::Send(Place(), longest + "b").status, SendStatus::Delivered);
    ASSERT_EQ(InstanceChannel::Send(Place(), longest).status, SendStatus::Delivered);
    EXPECT_EQ(channel.Poll(), std::vector<std::string>{longest});

    // Going away leaves nothing behind, and nobody is listening any more.
    opened.channel.reset();
    EXPECT_FALSE(fs::exists(Place().socket));
    EXPECT_FALSE(fs::exists(Place().lock));
    EXPECT_EQ(InstanceChannel::Send(Place(), "vemo://main").status, SendStatus::NoListener);
    // The result is a temporary, so this claim ends with the statement.
    EXPECT_EQ(InstanceChannel::Open(Place()).status, Status::Owned);
}

TEST_F(InstanceChannelTest, ASlowSenderNeverHoldsUpAPoll) {
    auto opened = InstanceChannel::Open(Place());
    ASSERT_EQ(opened.status, Status::Owned) << opened.error;
    // Both senders connect before the first Poll and keep their sides open, so neither has a
    // finished message.
    int slow = Connect(Place());
    int silent = Connect(Place());
    ASSERT_EQ(::write(slow, "vemo://", 7), 7);

    auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(opened.channel->Poll().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    // Meanwhile a quick sender gets through.
    ASSERT_EQ(InstanceChannel::Send(Place(), "quick").status, SendStatus::Delivered);
    // The quick message overtakes two older connections, so messages come out as they are
    // completed, not in the order of connecting.
    EXPECT_EQ(opened.channel->Poll(), std::vector<std::string>{"quick"});

    ASSERT_EQ(::write(slow, "main", 4), 4);
    ::shutdown(slow, SHUT_WR);
    EXPECT_EQ(opened.channel->Poll(), std::vector<std::string>{"vemo://main"});
    ::close(slow);
    // One that hangs up without a word has sent the empty message.
    ::close(silent);
    EXPECT_EQ(opened.channel->Poll(), std::vector<std::string>{""});
}

TEST_F(InstanceChannelTest, TheSocketOfACrashedOwnerIsReplaced) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit also skips the fixture's destructor in the child, which would otherwise delete the
    // folder the parent is still using. The exit code tells the parent whether the channel was
    // really owned.
    if (child == 0) {
        // Dies holding the channel: no destructor removes its files.
        auto opened = InstanceChannel::Open(Place());
        ::_exit(opened.status == Status::Owned ? 0 : 1);
    }
    int status = 0;
    // Once the child has been reaped its descriptors are closed, so what remains of its claim is
    // the files on disk.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(Place().socket));
    // A leftover socket file alone does not count as a listener.
    EXPECT_EQ(InstanceChannel::Send(Place(), "vemo://main").status, SendStatus::NoListener);

    auto opened = InstanceChannel::Open(Place());
    ASSERT_EQ(opened.status, Status::Owned) << opened.error;
    ASSERT_EQ(InstanceChannel::Send(Place(), "vemo://main").status, SendStatus::Delivered);
    EXPECT_EQ(opened.channel->Poll(), std::vector<std::string>{"vemo://main"});
}

TEST_F(InstanceChannelTest, AFolderOthersCouldUseIsTightenedOrRefusedAndADeepOneStillServes) {
    InstanceChannelPlace place = Place();
    fs::create_directories(place.folder);
    fs::permissions(place.folder, fs::perms::all);
    auto opened = InstanceChannel::Open(place);
    ASSERT_EQ(opened.status, Status::Owned) << opened.error;
    EXPECT_EQ(Mode(place.folder), 0700u);
    // Gives up the channel before its folder is removed and replaced below.
    opened.channel.reset();

    // A folder swapped for a link to somewhere else is not followed.
    fs::remove_all(place.folder);
    fs::create_directories(root / "elsewhere");
    fs::create_directory_symlink(root / "elsewhere", place.folder);
    opened = InstanceChannel::Open(place);
    EXPECT_EQ(opened.status, Status::Unavailable);
    EXPECT_FALSE(opened.error.empty());
    // The refusal must come before anything is created on the other side of the link.
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));

    // A data folder too deep for a socket's address is reached through its descriptor.
    const InstanceChannelPlace deep =
        InstanceChannel::Locate(root / std::string(150, 'd'), nullptr);
    // The null runtime puts the socket under the data folder. Its 150-letter name alone exceeds
    // the 108 bytes that a socket address holds on Linux, while staying under the usual 255-byte
    // limit for a single name.
    ASSERT_GT(deep.socket.native().size(), 108u);
    // The deep folder does not exist yet, so Open has to create it as well.
    opened = InstanceChannel::Open(deep);
    ASSERT_EQ(opened.status, Status::Owned) << opened.error;
    ASSERT_EQ(InstanceChannel::Send(deep, "vemo://main").status, SendStatus::Delivered);
    EXPECT_EQ(opened.channel->Poll(), std::vector<std::string>{"vemo://main"});
}

}  // namespace
}  // namespace platform
