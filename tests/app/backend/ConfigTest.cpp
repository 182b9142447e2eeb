/*
 * Checks how Config turns JSON into settings, picks the backend address and shop key by devBuild,
 * and caches what it loaded. Tests either parse text with FromJson and install it with
 * SetInstance, or point the Config resource at a file and call Reload. NetworkManager holds on to
 * the base address once it has been read, so changing Config alone does not move it. All of this
 * is process-wide state, which the fixture resets after each test.
 */
#include "backend/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/NetworkManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

// The live_ and test_ parts are the marks the log test searches for. They occur nowhere else in
// FullConfig, whose live address has a dot after the word.
constexpr const char* kLiveKey = "123456:live_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";
constexpr const char* kTestKey = "654321:test_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";

std::string FullConfig(bool devBuild) {
    return std::string(R"({"maxLevelCount":5,"maxAttachments":4,"maxImageDownloadCount":3,)") +
           R"("devBuild":)" + (devBuild ? "true" : "false") +
           R"(,"testBackendUrl":"https://stage.example/api/v1",)"
           R"("prodBackendUrl":"https://live.example/api/v1",)"
           R"("yandexProdKey":")" +
           kLiveKey + R"(","yandexTestKey":")" + kTestKey +
           R"(","paymentApiUrl":"https://pay.example","privacyPolicyUrl":"https://p.example/",)"
           R"("analyticsUrl":"https://a.example/batch"})";
}

// Restores the settings every other test runs with.
class ConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Resources::Override(
            "Config", std::filesystem::path(MEDLEARN_SOURCE_DIR) / "assets" / "Config.json");
        Config::SetInstance(Config());
        // Needed because the base address stays fixed after its first use and would carry one
        // test's host into the next.
        NetworkManager::ResetBaseUrl();
    }

    std::filesystem::path WriteFile(const std::string& text) {
        // The seed does not change within a test, so a second call writes the same path and
        // replaces the earlier text. The temporary stream is closed at the end of its statement,
        // so the file is complete on return.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("medlearn-config-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
        std::ofstream(file) << text;
        return file;
    }
};

}  // namespace

TEST_F(ConfigTest, DevelopmentSwitchChoosesBackendAndShop) {
    for (const bool devBuild : {true, false}) {
        SCOPED_TRACE(devBuild);
        const Config config = Config::FromJson(FullConfig(devBuild));
        EXPECT_EQ(config.maxLevelCount, 5);
        EXPECT_EQ(config.maxAttachments, 4);
        EXPECT_EQ(config.maxImageDownloadCount, 3);
        EXPECT_EQ(config.devBuild, devBuild);
        EXPECT_EQ(config.paymentApiUrl, "https://pay.example");
        EXPECT_EQ(config.privacyPolicyUrl, "https://p.example/");
        EXPECT_EQ(config.analyticsUrl, "https://a.example/batch");
        Config::SetInstance(config);
        EXPECT_EQ(Config::BackendUrl(),
                  devBuild ? "https://stage.example/api/v1" : "https://live.example/api/v1");
        EXPECT_EQ(Config::YandexKey(), devBuild ? kTestKey : kLiveKey);
    }
}

TEST_F(ConfigTest, MissingOrUnreadableValuesKeepTheDefaults) {
    // Text that is not a JSON object, values of the wrong type and a null all leave the defaults.
    // A refresh interval of 0 or -5 is a number but not a positive one, so 3600 stays.
    for (const char* text : {"{}", "not json", "[1,2]", "",
                             R"({"maxLevelCount":"five","devBuild":"yes","prodBackendUrl":null})",
                             R"({"refreshSeconds":0})", R"({"refreshSeconds":-5})"}) {
        SCOPED_TRACE(text);
        Config::SetInstance(Config::FromJson(text));
        const Config& config = Config::Instance();
        EXPECT_EQ(config.maxLevelCount, 0);
        EXPECT_EQ(config.maxAttachments, 0);
        EXPECT_EQ(config.maxImageDownloadCount, 0);
        EXPECT_FALSE(config.devBuild);
        EXPECT_EQ(Config::BackendUrl(), Config::kDefaultProdBackendUrl);
        EXPECT_EQ(Config::YandexKey(), "");
        EXPECT_EQ(config.paymentApiUrl, Config::kDefaultPaymentApiUrl);
        EXPECT_EQ(config.connectTimeoutSeconds, 10);
        EXPECT_EQ(config.stallTimeoutSeconds, 30);
        EXPECT_EQ(config.refreshSeconds, 3600);
    }
}

TEST_F(ConfigTest, HttpTimeoutsAreReadFromTheAsset) {
    const Config config = Config::FromJson(
        R"({"connectTimeoutSeconds":2.5,"stallTimeoutSeconds":1,"refreshSeconds":60})");
    EXPECT_EQ(config.connectTimeoutSeconds, 2.5);
    EXPECT_EQ(config.stallTimeoutSeconds, 1);
    EXPECT_EQ(config.refreshSeconds, 60);
}

TEST_F(ConfigTest, InstanceReadsTheResourceOnceAndFallsBackWhenItIsMissing) {
    platform::Resources::Override("Config", WriteFile(FullConfig(true)));
    Config::Reload();
    EXPECT_EQ(Config::BackendUrl(), "https://stage.example/api/v1");
    EXPECT_EQ(Config::Instance().maxLevelCount, 5);

    // Cached: a changed file is not read again during the run.
    platform::Resources::Override("Config", WriteFile(FullConfig(false)));
    // The file now says false, so true here can only come from the value loaded before.
    EXPECT_TRUE(Config::Instance().devBuild);

    // After Reload a missing file gives the defaults, not the values that were loaded before.
    platform::Resources::Override("Config", "/nonexistent/medlearn/Config.json");
    Config::Reload();
    EXPECT_FALSE(Config::Instance().devBuild);
    EXPECT_EQ(Config::BackendUrl(), Config::kDefaultProdBackendUrl);
    EXPECT_EQ(Config::Instance().maxLevelCount, 0);
}

TEST_F(ConfigTest, ShippedAssetPointsAtTheLocalServer) {
    platform::Resources::Override(
        "Config", std::filesystem::path(MEDLEARN_SOURCE_DIR) / "assets" / "Config.json");
    Config::Reload();
    const Config& config = Config::Instance();
    EXPECT_TRUE(config.devBuild);
    EXPECT_EQ(Config::BackendUrl(), "http://127.0.0.1:8080/api/v1");
    EXPECT_EQ(config.maxLevelCount, 5);
    EXPECT_EQ(config.maxAttachments, 5);
    EXPECT_EQ(config.maxImageDownloadCount, 3);
    EXPECT_EQ(Config::YandexKey(), "");
}

TEST_F(ConfigTest, BaseUrlIsFixedAtFirstUse) {
    Config::SetInstance(Config::FromJson(FullConfig(true)));
    // Clears any address fixed earlier, so that the next read takes the stage address from the
    // configuration just installed.
    NetworkManager::ResetBaseUrl();
    EXPECT_EQ(NetworkManager::BaseUrl(), "https://stage.example/api/v1");
    // devBuild is now false and Config would answer with the live address, but new requests go on
    // using the stage one.
    Config::SetInstance(Config::FromJson(FullConfig(false)));
    EXPECT_EQ(NetworkManager::BaseUrl(), "https://stage.example/api/v1");
    EXPECT_EQ(NetworkManager::CreateGetRequest("/bundles").Url(),
              "https://stage.example/api/v1/bundles");
}

TEST_F(ConfigTest, CredentialsNeverReachTheLog) {
    const std::size_t first = platform::Log::LineCount();
    // The trailing word makes the JSON invalid, so whatever a failed parse logs is covered as well
    // as the valid configuration below.
    platform::Resources::Override("Config", WriteFile(FullConfig(false) + "garbage"));
    Config::Reload();
    Config::Instance();
    Config::SetInstance(Config::FromJson(FullConfig(false)));
    Config::YandexKey();
    std::size_t next = 0;
    // Searching for the marks instead of whole keys also catches a line that quotes only part of a
    // key, as long as the mark is in it.
    for (const platform::LogLine& line : platform::Log::Since(first, next)) {
        EXPECT_EQ(line.text.find("live_"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("test_"), std::string::npos) << line.text;
    }
}
