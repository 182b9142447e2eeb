#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/HttpTimeouts.h"

// The settings asset "Config" (assets/Config.json, or the file given with --config): the
// game limits, the development switch, the backend and payment provider settings. Read once
// per run. The two credential strings are secrets: nothing here logs or prints them.
class Config {
public:
    static constexpr const char* kDefaultProdBackendUrl = "https://api.medlearn.example/api/v1";
    static constexpr const char* kDefaultTestBackendUrl =
        "https://staging.api.medlearn.example/api/v1";
    static constexpr const char* kDefaultPaymentApiUrl = "https://payments.medlearn.example";
    static constexpr const char* kDefaultPrivacyPolicyUrl = "https://medlearn.example/privacy";
    static constexpr const char* kDefaultAnalyticsUrl =
        "https://analytics.medlearn.example/analytics/batch";

    // Loaded from the resource "Config" on first use; the defaults when there is none or it
    // does not read as a JSON object.
    static const Config& Instance();
    // The staging backend in development builds, production otherwise.
    static std::string BackendUrl();
    // The payment provider credentials ("shopId:secretKey") of the test or the live shop.
    static std::string YandexKey();

    // Lenient: a missing key or a value of another type keeps that field's default.
    static Config FromJson(std::string_view text);
    // Replaces the cached settings (tests; a configuration chosen after first use).
    static void SetInstance(const Config& config);
    // Drops the cached settings: the next Instance() reads the resource again.
    static void Reload();

    std::int32_t maxLevelCount = 0;
    std::int32_t maxAttachments = 0;
    std::int32_t maxImageDownloadCount = 0;
    bool devBuild = false;

    // Deployment settings beside the backend: the provider's API base (its paths start with
    // "/api/v3"), the page opened from the sign-in screen, and the analytics collector.
    std::string paymentApiUrl = kDefaultPaymentApiUrl;
    std::string privacyPolicyUrl = kDefaultPrivacyPolicyUrl;
    std::string analyticsUrl = kDefaultAnalyticsUrl;
    // The HTTP client's time-outs in seconds (a command-line flag overrides each).
    double connectTimeoutSeconds = platform::HttpTimeouts::kDefaultConnectSeconds;
    double stallTimeoutSeconds = platform::HttpTimeouts::kDefaultStallSeconds;
    // How long the catalogue and the progress stay before they are fetched again (a test
    // shortens it; zero or less keeps the hour).
    double refreshSeconds = kDefaultRefreshSeconds;
    static constexpr double kDefaultRefreshSeconds = 3600;

private:
    std::string testBackendUrl = kDefaultTestBackendUrl;
    std::string prodBackendUrl = kDefaultProdBackendUrl;
    std::string yandexProdKey;
    std::string yandexTestKey;
};
