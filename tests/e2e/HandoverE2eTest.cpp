// The payment return link between two real medlearn processes: a second start with
// "vemo://main" hands the link to the instance running on the same data folder and ends;
// instances of different data folders never meet, even in one runtime folder.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

fs::path PrivateFolder(const fs::path& path) {
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

AppProcess::Options InRuntime(const fs::path& runtimeDir, std::vector<std::string> args) {
    AppProcess::Options options;
    options.args = std::move(args);
    options.env["XDG_RUNTIME_DIR"] = runtimeDir.string();
    return options;
}

// Whether the process ended on its own within `seconds` (real time).
bool Ends(AppProcess& app, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (app.Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The application's log lines that contain `part`, from line `since` on.
int CountLog(AppProcess& app, const std::string& part, int since = 0) {
    json answer = app.Send({{"cmd", "log"}, {"since", since}});
    int count = 0;
    for (const json& line : answer.value("lines", json::array())) {
        count += line.value("text", "").find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

int LogLength(AppProcess& app) {
    return app.Send({{"cmd", "log"}, {"since", 0}}).value("next", 0);
}

class HandoverE2eTest : public AppServerFixture {
protected:
    // A second start on `dataDir` with `link`, which must hand it over and end with 0.
    void HandOver(const fs::path& dataDir, const std::string& link) {
        AppProcess::Options options = InRuntime(runtimeDir, {"--data-dir", dataDir.string(), link});
        options.configFile = configFile.string();
        AppProcess second(options);
        ASSERT_TRUE(second.Started()) << second.StartError();
        ASSERT_TRUE(Ends(second, 20)) << "the second start did not end";
        EXPECT_EQ(second.ExitCode(), 0) << second.StderrText();
        EXPECT_NE(second.StderrText().find("Handed the link"), std::string::npos)
            << second.StderrText();
    }

    int ProfileFetchesSince(std::size_t since) {
        auto requests = server->AdminGet("/requests?since=" + std::to_string(since));
        int count = 0;
        for (const json& r : requests ? requests->value("requests", json::array()) : json()) {
            count +=
                r.value("method", "") == "GET" && r.value("path", "") == "/api/v1/profiles/current";
        }
        return count;
    }

    std::size_t RequestCount() {
        auto requests = server->AdminGet("/requests?since=0");
        return requests ? requests->value("requests", json::array()).size() : 0;
    }

    fs::path runtimeDir;
};

TEST_F(HandoverE2eTest, TheReturnLinkRaisesTheRunningInstanceWhichFetchesTheNewBalance) {
    runtimeDir = PrivateFolder(workDir / "runtime");
    const fs::path dataDir = workDir / "data";
    AppProcess::Options options = InRuntime(runtimeDir, {"--data-dir", dataDir.string()});
    options.configFile = configFile.string();
    AppProcess app(options);
    ASSERT_TRUE(app.Started()) << app.StartError();
    SignInBySms(app, "9160000501");
    ExpectMainScene(app);
    ExpectOk(app.WaitFor({{"active", AppProcess::Name("ProfileUI")}}, 20));
    DismissDialogs(app);
    ExpectOk(app.WaitFor({{"idle", true}}, 20));
    const json balance = AppProcess::Name("balance");
    ASSERT_EQ(TextOf(app, balance), "200");

    // The payment went through at the provider: the backend holds the new balance.
    auto profile = server->AdminGet("/profiles?phone=+79160000501");
    ASSERT_TRUE(profile.has_value());
    ASSERT_TRUE(server
                    ->AdminPatch("/profiles/" + std::to_string(profile->value("id", 0LL)),
                                 {{"balance", 750}})
                    .has_value());
    const std::size_t requestsBefore = RequestCount();
    const int logBefore = LogLength(app);

    HandOver(dataDir, "vemo://main");
    ExpectOk(app.WaitFor({{"text", "750"}}, 20));
    EXPECT_EQ(TextOf(app, balance), "750");
    EXPECT_EQ(CountLog(app, "Raised by the return link", logBefore), 1);
    EXPECT_EQ(ProfileFetchesSince(requestsBefore), 1);

    // Anything but the exact link is logged and changes nothing.
    const int logAfterRaise = LogLength(app);
    HandOver(dataDir, "vemo://main/../admin?x=\"1\"");
    app.Frames(3);
    EXPECT_EQ(CountLog(app,
                       "Ignored a hand-over that is not the return link: "
                       "\"vemo://main/../admin?x=\"1\"\"",
                       logAfterRaise),
              1);
    EXPECT_EQ(CountLog(app, "Raised", logAfterRaise), 0);
    EXPECT_EQ(ProfileFetchesSince(requestsBefore), 1);
    EXPECT_EQ(app.Quit(), 0);
}

TEST(HandoverAcrossDataFoldersTest, InstancesOfDifferentDataFoldersNeverMeet) {
    std::string pattern = (fs::temp_directory_path() / "medlearn-runtime-XXXXXX").string();
    const fs::path runtimeDir = PrivateFolder(::mkdtemp(pattern.data()));
    {
        // One runtime folder, and each its own data folder.
        AppProcess owner(InRuntime(runtimeDir, {}));
        ASSERT_TRUE(owner.Frames(1).value("ok", false)) << owner.StderrText();
        AppProcess other(InRuntime(runtimeDir, {"vemo://main"}));

        // The second start found nobody on its folder: it runs as the application itself.
        ASSERT_TRUE(other.Frames(2).value("ok", false)) << other.StderrText();
        EXPECT_EQ(CountLog(other, "No running instance to hand the link to"), 1);
        owner.Frames(2);
        EXPECT_EQ(CountLog(owner, "Raised"), 0);
        EXPECT_EQ(CountLog(other, "Raised"), 0);
        EXPECT_EQ(other.Quit(), 0);
        EXPECT_EQ(owner.Quit(), 0);
    }
    // Each removed its channel on the way out.
    EXPECT_TRUE(fs::is_empty(runtimeDir / "medlearn"));
    fs::remove_all(runtimeDir);
}

}  // namespace
