#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Config.h"
#include "backend/NetworkManager.h"
#include "balance/BundlePool.h"
#include "balance/MoneyState.h"
#include "balance/MoneyUI.h"
#include "balance/RequestAPIyandex.h"
#include "platform/automation/IdleProbe.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/Browser.h"
#include "platform/ui/UiFactory.h"
#include "profile/ProfileState.h"
#include "profile/ProfileUI.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "ui/BoolHashed.h"
#include "ui/PoolConfig.h"
#include "ui/PoolManager.h"
#include "ui/ProfileManagerUI.h"

// The profile tab with the balance screen, against one scripted server that answers as the
// backend (/api/v1) and as the payment provider (/api/v3). The held profile is 15 with
// billing account 42 and 200 coins; the wall clock stands at 2024-05-01 10:00:00 UTC until a
// test moves it; the browser only records what it is handed.
class BalanceScreen {
public:
    static constexpr const char* kShopKey = "123456:test_Xq7Z2pL9vT4mN8cR1bK6wY3hJ5sD0fG2aE9uI7oP";
    // Its Base64, worked out apart from the code under test.
    static constexpr const char* kBasicAuthorization =
        "Basic MTIzNDU2OnRlc3RfWHE3WjJwTDl2VDRtTjhjUjFiSzZ3WTNoSjVzRDBmRzJhRTl1STdvUA==";
    static constexpr std::int64_t kProfileId = 15;
    static constexpr std::int64_t kBillingAccountId = 42;
    static constexpr const char* kPaymentPath = "/api/v3/payments";

    BalanceScreen() {
        PoolManager::Reset();
        PoolConfig::Reset();
        RegisterBundlePool();
        platform::Browser::SetOpenForReal(false);
        urlsBefore = platform::Browser::OpenedUrls().size();
        firstLogLine = platform::Log::LineCount();
        now = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours{10};
        RequestAPIyandex::SetWallClock([this] { return now; });

        const std::string url = server.BaseUrl();
        Config::SetInstance(Config::FromJson(nlohmann::json{
            {"devBuild", true},
            {"testBackendUrl", url + "/api/v1"},
            {"prodBackendUrl", url + "/api/v1"},
            {"yandexTestKey", kShopKey},
            {"yandexProdKey", "000000:live_never_used_in_tests"},
            {"paymentApiUrl", url}}.dump()));
        NetworkManager::ResetBaseUrl();

        ProfileModel profile;
        profile.id = kProfileId;
        profile.billingAccountId = kBillingAccountId;
        profile.balance = 200;
        profile.fullName = "Иван Петров";
        app.ProfileHolder().profile = profile;
        BoolHashed(ProfileUI::kGidViewedKey).SetValue(true);
    }

    ~BalanceScreen() {
        RequestAPIyandex::SetWallClock({});
        platform::Browser::SetOpenForReal(true);
        PoolManager::Reset();
        PoolConfig::Reset();
    }

    // The profile tab as the main scene registers it, opened on the balance screen, whose
    // first frame asks for `bundles` (a JSON array).
    void Open(const nlohmann::json& bundles) {
        server.Script("/api/v1/bundles", {200, bundles.dump()});
        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        platform::Object& tab = platform::UiFactory::Node(canvas, "ProfileTab");
        tab.SetActive(false);
        auto& controller = tab.AddComponent<ProfileManagerUI>();
        controller.canvas = &tab;
        view = &controller.AddScreen<MoneyState>(tab);
        profileView = &controller.AddScreen<ProfileState>(tab);
        controller.SetRoot<ProfileState>();
        tab.SetActive(true);
        app.StepFrames(3);
        ProfileManagerUI::menuManager->GoToScreenOfType<MoneyState>();
        app.StepUntil([this] { return Requests("GET", "/api/v1/bundles") > 0; });
        Settle();
    }

    static nlohmann::json Bundle(std::uint32_t id, double price, std::int32_t coins) {
        return {{"id", id}, {"price", price}, {"coinCount", coins}, {"available", true}};
    }

    // The provider's answer to a payment creation with this confirmation page.
    static std::string PaymentAnswer(const std::string& confirmationUrl) {
        return nlohmann::json{{"id", "2c8f7a1e-000f-5000-8000-1d2e3f4a5b6c"},
                              {"status", "pending"},
                              {"amount", {{"value", "500"}, {"currency", "RUB"}}},
                              {"confirmation",
                               {{"type", "redirect"},
                                {"return_url", "vemo://main"},
                                {"confirmation_url", confirmationUrl}}}}
            .dump();
    }

    // The shown entries' panels, in display order.
    std::vector<BundlePanel*> Panels() const {
        std::vector<BundlePanel*> panels;
        for (const auto& entry : *view->bundlesSection.poolObjects) {
            if (PoolObject* pooled = entry.Get(); pooled != nullptr && !pooled->free) {
                panels.push_back(pooled->GetObject().GetComponent<BundlePanel>());
            }
        }
        return panels;
    }

    std::size_t Requests(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& r : server.Requests()) {
            count += r.method == method && r.path == path ? 1 : 0;
        }
        return count;
    }

    std::vector<ScriptedHttpServer::Received> Payments() const {
        std::vector<ScriptedHttpServer::Received> found;
        for (const auto& r : server.Requests()) {
            if (r.path.rfind(kPaymentPath, 0) == 0) {
                found.push_back(r);
            }
        }
        return found;
    }

    // Steps until no request is in flight, and a few frames more for what follows.
    void Settle() {
        app.StepUntil([] { return platform::IdleProbe::IsIdle(); });
        app.StepFrames(3);
    }

    // Taps the bundle at `index` and waits for the provider's answer to be handled.
    void TapBundle(std::size_t index) {
        const std::size_t before = Payments().size();
        app.Tap(Panels().at(index)->button);
        app.StepUntil([&] { return Payments().size() > before; });
        Settle();
    }

    std::vector<std::string> OpenedUrls() const {
        const auto& urls = platform::Browser::OpenedUrls();
        return {urls.begin() + static_cast<std::ptrdiff_t>(urlsBefore), urls.end()};
    }

    // Every log line written since the fixture was made.
    std::vector<platform::LogLine> LogLines() const {
        std::size_t next = 0;
        return platform::Log::Since(firstLogLine, next);
    }

    bool Logged(platform::LogLevel level, const std::string& part) const {
        for (const platform::LogLine& line : LogLines()) {
            if (line.level == level && line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    ScriptedHttpServer server;
    AppTestHarness app;
    MoneyUI* view = nullptr;
    ProfileUI* profileView = nullptr;
    std::chrono::system_clock::time_point now;

private:
    std::size_t urlsBefore = 0;
    std::size_t firstLogLine = 0;
};
