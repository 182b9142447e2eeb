/*
 * Loads the application settings once from the "Config" resource and serves them from a single
 * cached object. Instance fills the cache on first use, BackendUrl and YandexKey pick the test or
 * production value by devBuild, and SetInstance and Reload replace or drop the cached object.
 * Without a usable resource the defaults built into Config apply.
 */
#include "backend/Config.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/text/Json.h"
#include "platform/text/JsonReader.h"

namespace {

// A local static, so the cache exists from its first use, whatever the order of static
// initialisation.
std::unique_ptr<Config>& Cached() {
    static std::unique_ptr<Config> cached;
    return cached;
}

}  // namespace

// The reference is valid only until SetInstance or Reload, both of which destroy the object; don't
// store it.
const Config& Config::Instance() {
    std::unique_ptr<Config>& cached = Cached();
    if (!cached) {
        const std::optional<std::string> text = platform::Resources::LoadText("Config");
        if (text) {
            // Text that fails to parse also yields a cached Config of defaults, so it is not
            // parsed again on each call.
            cached = std::make_unique<Config>(FromJson(*text));
        } else {
            platform::Log::Warning("No Config resource; using the built-in settings");
            cached = std::make_unique<Config>();
        }
    }
    return *cached;
}

std::string Config::BackendUrl() {
    const Config& config = Instance();
    return config.devBuild ? config.testBackendUrl : config.prodBackendUrl;
}

std::string Config::YandexKey() {
    const Config& config = Instance();
    return config.devBuild ? config.yandexTestKey : config.yandexProdKey;
}

Config Config::FromJson(std::string_view text) {
    Config config;
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        // Only the fact is logged: the text may hold the provider credentials.
        platform::Log::Warning("The Config resource is not a JSON object; using the defaults");
        return config;
    }
    const platform::JsonReader reader(*parsed);
    // Each read passes the current value as the fallback, so a resource may list just the settings
    // it changes.
    config.maxLevelCount = reader.Int32("maxLevelCount", config.maxLevelCount);
    config.maxAttachments = reader.Int32("maxAttachments", config.maxAttachments);
    config.maxImageDownloadCount =
        reader.Int32("maxImageDownloadCount", config.maxImageDownloadCount);
    config.devBuild = reader.Bool("devBuild", config.devBuild);
    config.testBackendUrl = reader.String("testBackendUrl", config.testBackendUrl);
    config.prodBackendUrl = reader.String("prodBackendUrl", config.prodBackendUrl);
    config.yandexProdKey = reader.String("yandexProdKey", config.yandexProdKey);
    config.yandexTestKey = reader.String("yandexTestKey", config.yandexTestKey);
    config.paymentApiUrl = reader.String("paymentApiUrl", config.paymentApiUrl);
    config.privacyPolicyUrl = reader.String("privacyPolicyUrl", config.privacyPolicyUrl);
    config.analyticsUrl = reader.String("analyticsUrl", config.analyticsUrl);
    config.connectTimeoutSeconds =
        reader.Double("connectTimeoutSeconds", config.connectTimeoutSeconds);
    config.stallTimeoutSeconds = reader.Double("stallTimeoutSeconds", config.stallTimeoutSeconds);
    config.refreshSeconds = reader.Double("refreshSeconds", config.refreshSeconds);
    // Written as a negation so that NaN is caught along with zero and negatives: -5 becomes
    // kDefaultRefreshSeconds, 0.5 stays.
    if (!(config.refreshSeconds > 0)) {
        config.refreshSeconds = kDefaultRefreshSeconds;
    }
    return config;
}

void Config::SetInstance(const Config& config) {
    // Stores a copy, so later changes to the argument have no effect here.
    Cached() = std::make_unique<Config>(config);
}

void Config::Reload() {
    // Only empties the cache; the resource is read again at the next Instance call.
    Cached().reset();
}
