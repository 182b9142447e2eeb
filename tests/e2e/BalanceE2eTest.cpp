// A top-up through the real binaries: the balance screen lists the server's bundles, a tap
// creates a payment whose confirmation page goes to the browser, the page is paid at the
// provider stand-in, and the return link handed to a second start brings the new balance.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "AppServerFixture.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class BalanceE2eTest : public AppServerFixture {
protected:
    AppProcess::Options Options(std::vector<std::string> args) {
        AppProcess::Options options;
        options.args = std::move(args);
        options.configFile = configFile.string();
        // The hand-over channel lives in the runtime folder: both starts share one.
        options.env["XDG_RUNTIME_DIR"] = runtimeDir.string();
        return options;
    }

    // Whether the process ended on its own within `seconds` (real time).
    static bool Ends(AppProcess& app, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (app.Running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    fs::path runtimeDir;
};

TEST_F(BalanceE2eTest, AUserPaysForABundleAtTheProviderAndComesBackToTheNewBalance) {
    runtimeDir = workDir / "runtime";
    fs::create_directories(runtimeDir);
    fs::permissions(runtimeDir, fs::perms::owner_all);
    const fs::path dataDir = workDir / "data";
    AppProcess app(Options({"--data-dir", dataDir.string()}));
    ASSERT_TRUE(app.Started()) << app.StartError();
    SignInBySms(app, "9160000601");
    ExpectMainScene(app);
    ExpectOk(app.WaitFor({{"active", Named("ProfileUI")}}, 20));
    DismissDialogs(app);
    ExpectOk(app.WaitFor({{"idle", true}}, 20));

    ExpectOk(app.Tap(Named("balanceButton")));
    ExpectOk(app.WaitFor({{"active", Named("MoneyUI")}}, 10));
    ExpectOk(app.WaitFor({{"active", Named("BundlePanel(Pool)")}}, 20));
    ExpectOk(app.WaitFor({{"idle", true}}, 20));
    EXPECT_EQ(TextOf(app, In("balance", "MoneyUI")), "200");
    // The server's bundles, cheapest first.
    EXPECT_EQ(TextOf(app, In("coinCount", "BundlePanel(Pool)")), "100");
    EXPECT_EQ(TextOf(app, In("price", "BundlePanel(Pool)")), "99");
    ExpectOk(app.Screenshot(workDir / "balance.png"));

    ExpectOk(app.Tap(AppProcess::Text("149.5")));
    ExpectOk(app.WaitFor({{"idle", true}}, 20));
    const json urls = app.Send({{"cmd", "opened_urls"}}).value("urls", json::array());
    ASSERT_EQ(urls.size(), 1u) << urls.dump();
    const std::string page = urls[0].get<std::string>();
    const std::string prefix = server->BaseUrl() + "/payments/confirm/";
    ASSERT_EQ(page.rfind(prefix, 0), 0u) << page;
    auto payments = server->AdminGet("/payments");
    ASSERT_TRUE(payments.has_value());
    ASSERT_EQ(payments->value("payments", json::array()).size(), 1u);
    const json payment = (*payments)["payments"][0];
    EXPECT_EQ(payment["status"], "pending");
    EXPECT_EQ(payment["amount"]["value"], "149.5");
    EXPECT_EQ(payment["metadata"]["bundle_id"], "4");

    // The user presses «Оплатить» on the provider's page.
    httplib::Client provider(server->BaseUrl());
    auto paid = provider.Post(page.substr(server->BaseUrl().size()) + "/pay");
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    EXPECT_NE(paid->body.find("Оплата прошла успешно"), std::string::npos);
    EXPECT_EQ(paid->get_header_value("Refresh"), "2; url=vemo://main");

    // The browser follows the return link: the desktop starts the application with it.
    {
        AppProcess second(Options({"--data-dir", dataDir.string(), "vemo://main"}));
        ASSERT_TRUE(second.Started()) << second.StartError();
        ASSERT_TRUE(Ends(second, 20)) << "the second start did not end";
        EXPECT_EQ(second.ExitCode(), 0) << second.StderrText();
    }
    ExpectOk(app.WaitFor({{"text", "350"}}, 20));
    EXPECT_EQ(TextOf(app, In("balance", "MoneyUI")), "350");
    app.Send({{"cmd", "key"}, {"key", "back"}});
    ExpectOk(app.WaitFor({{"active", Named("ProfileUI")}}, 10));
    ExpectOk(app.WaitFor({{"idle", true}}, 20));
    EXPECT_EQ(TextOf(app, In("balance", "ProfileUI")), "350");

    // The shop's secret went out in the provider's header only.
    const std::string credentials = server->ShopCredentials();
    const std::string secret = credentials.substr(credentials.find(':') + 1);
    ASSERT_FALSE(secret.empty());
    const std::string seen = app.Send({{"cmd", "log"}, {"since", 0}}).dump() + app.Tree().dump() +
                             app.Prefs().dump() + app.StderrText();
    EXPECT_EQ(seen.find(secret), std::string::npos);
    EXPECT_EQ(app.Quit(), 0);
}

}  // namespace
