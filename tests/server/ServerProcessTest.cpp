/*
 * Runs the built server binary as a separate process and walks through its admin calls, an SMS
 * code request and the cleanup at the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "support/ServerProcess.h"

namespace {

TEST(ServerProcess, StartsTheRealServerAndDrivesItsAdminApi) {
    // A missing binary skips the test instead of failing it.
    if (!std::filesystem::exists(MEDLEARN_SERVER_BINARY)) {
        GTEST_SKIP() << "build medlearn-server first";
    }
    // Declared outside the block, because the path is still needed after the server object is
    // destroyed.
    std::string dataDir;
    {
        ServerProcess server;
        ASSERT_TRUE(server.Running());
        dataDir = server.DataDir();
        EXPECT_EQ(server.BaseUrl().rfind("http://127.0.0.1:", 0), 0u);
        auto health = server.AdminGet("/health");
        ASSERT_TRUE(health);
        EXPECT_EQ((*health)["ok"], true);

        httplib::Client client(server.BaseUrl());
        auto sent = client.Post("/api/v1/authenticate/sms/request",
                                R"({"phoneNumber":"+79167770001"})", "application/json");
        ASSERT_TRUE(sent);
        auto code = server.LastSmsCode("+79167770001");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->size(), 4u);
        // %2B is an encoded plus sign. This test never registers that phone, so the profile has to
        // be in the server's data from the start.
        auto profile = server.AdminGet("/profiles?phone=%2B79990000001");
        ASSERT_TRUE(profile);
        auto patched = server.AdminPatch(
            "/profiles/" + std::to_string((*profile)["id"].get<std::int64_t>()), {{"balance", 7}});
        ASSERT_TRUE(patched);
        EXPECT_EQ((*patched)["balance"], 7.0);
        // The colon at index 6 means exactly six characters come before it.
        EXPECT_EQ(server.ShopCredentials().find(':'), 6u);
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir)) << "stopped and cleaned up";
}

}  // namespace
