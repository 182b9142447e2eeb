/*
 * Checks what a start does about its data folder: own the channel, run without owning it, or hand
 * its link to the owner. Claim makes that choice, and Poll reads what was sent to the owner and
 * calls back for the exact return link only. SingleInstance and Log are shared by the whole
 * process, so the fixture undoes its claim after each test and reads the log from a moving mark.
 */
#include "platform/instance/SingleInstance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/instance/InstanceChannel.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Start = SingleInstance::Start;

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        std::string pattern = (fs::temp_directory_path() / "medlearn-single-XXXXXX").string();
        dataDir = ::mkdtemp(pattern.data());
        // The callback holds this, so the destructor has to unset it before the fixture is gone.
        SingleInstance::SetOnReturnLink([this] { ++returns; });
    }
    ~SingleInstanceTest() override {
        SingleInstance::Release();
        SingleInstance::SetOnReturnLink(nullptr);
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }

    // The log lines written since the last call.
    std::vector<std::string> NewLogLines() {
        std::vector<std::string> texts;
        // logMark is both the starting point and the place where the next mark is stored, which is
        // how each call moves past the lines it returned.
        for (const LogLine& line : Log::Since(logMark, logMark)) {
            texts.push_back(line.text);
        }
        return texts;
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path dataDir;
    int returns = 0;
    // Initialized before the constructor body runs, so lines logged by earlier tests are left out.
    std::size_t logMark = Log::LineCount();
};

TEST_F(SingleInstanceTest, TheOwnerActsOnTheReturnLinkAlone) {
    ASSERT_EQ(SingleInstance::Claim(dataDir, "vemo://main"), Start::Run);
    ASSERT_TRUE(SingleInstance::Owner());
    const InstanceChannelPlace place = InstanceChannel::Locate(dataDir);
    // Discards the lines logged by Claim, leaving those of Poll for the checks.
    NewLogLines();

    ASSERT_EQ(InstanceChannel::Send(place, "vemo://main").status,
              InstanceChannel::SendStatus::Delivered);
    SingleInstance::Poll();
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(Contains(NewLogLines(), "Raised by the return link"));

    // One text merely extends the link; the other carries a line break followed by what looks like
    // a log prefix.
    for (const char* other : {"vemo://main?x=1", "vemo://evil\n[error] forged"}) {
        ASSERT_EQ(InstanceChannel::Send(place, other).status,
                  InstanceChannel::SendStatus::Delivered);
    }
    SingleInstance::Poll();
    EXPECT_EQ(returns, 1);
    std::vector<std::string> lines = NewLogLines();
    EXPECT_TRUE(Contains(lines, "not the return link: \"vemo://main?x=1\""));
    // The outside text cannot start a log line of its own.
    EXPECT_TRUE(Contains(lines, "\"vemo://evil\\x0a[error] forged\""));
    EXPECT_FALSE(Contains(lines, "Raised"));
}

TEST_F(SingleInstanceTest, ALaterStartHandsItsLinkToTheOwner) {
    // Opening the channel directly lets this test play the other process, since SingleInstance
    // keeps a single state per process.
    auto owner = InstanceChannel::Open(InstanceChannel::Locate(dataDir));
    ASSERT_EQ(owner.status, InstanceChannel::OpenStatus::Owned) << owner.error;

    // With no link to pass on, a later start runs beside the owner and sends it nothing.
    EXPECT_EQ(SingleInstance::Claim(dataDir, std::nullopt), Start::Run);
    EXPECT_FALSE(SingleInstance::Owner());
    EXPECT_TRUE(owner.channel->Poll().empty());

    EXPECT_EQ(SingleInstance::Claim(dataDir, "vemo://main"), Start::HandedOver);
    EXPECT_EQ(owner.channel->Poll(), std::vector<std::string>{"vemo://main"});
    // The link went to the owner, so the callback of the start that sent it stays silent.
    EXPECT_EQ(returns, 0);

    // Once the owner is gone the next start owns the channel itself.
    owner.channel.reset();
    EXPECT_EQ(SingleInstance::Claim(dataDir, "vemo://main"), Start::Run);
    EXPECT_TRUE(SingleInstance::Owner());
}

}  // namespace
}  // namespace platform
