#include "AppServerFixture.h"

#include <unistd.h>

#include <fstream>

void AppServerFixture::SetUp() {
    server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Running()) << "medlearn-server did not start";
    workDir = std::filesystem::temp_directory_path() /
              ("medlearn-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(workDir);
    configFile = workDir / "Config.json";
    WriteConfig(true);
}

void AppServerFixture::UseProductionBuild() {
    WriteConfig(false);
}

void AppServerFixture::WriteConfig(bool devBuild) {
    nlohmann::json config = {
        {"maxLevelCount", 5},
        {"maxAttachments", 5},
        {"maxImageDownloadCount", 3},
        {"devBuild", devBuild},
        {"testBackendUrl", server->BaseUrl() + "/api/v1"},
        {"prodBackendUrl", server->BaseUrl() + "/api/v1"},
        {"yandexTestKey", server->ShopCredentials()},
        {"yandexProdKey", server->ShopCredentials()},
        {"paymentApiUrl", server->BaseUrl()},
        {"privacyPolicyUrl", server->BaseUrl() + "/privacy"},
        {"analyticsUrl", server->BaseUrl() + "/analytics/batch"},
    };
    std::ofstream(configFile) << config.dump(2);
}

std::unique_ptr<AppProcess> AppServerFixture::Launch(std::vector<std::string> args,
                                                     const std::filesystem::path& dataDir) {
    AppProcess::Options options;
    options.configFile = configFile.string();
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir.string());
    }
    options.args = std::move(args);
    auto app = std::make_unique<AppProcess>(options);
    EXPECT_TRUE(app->Started()) << app->StartError();
    return app;
}

void AppServerFixture::ExpectOk(const nlohmann::json& answer) {
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
}

std::string AppServerFixture::TextOf(AppProcess& app, const nlohmann::json& target) {
    nlohmann::json answer = app.Get(target);
    if (!answer.value("ok", false)) {
        return "";
    }
    for (const auto& component : answer["node"]["components"]) {
        std::string type = component.value("type", "");
        if (type == "Text" || type == "InputField") {
            return component.value("text", "");
        }
    }
    return "";
}

std::string AppServerFixture::RequestCode(AppProcess& app, const std::string& nationalNumber) {
    ExpectOk(app.WaitFor({{"active", AppProcess::Name("LoginUI")}}, 20));
    auto login = AppProcess::Name("LoginUI");
    ExpectOk(app.Type(AppProcess::Within(AppProcess::Name("inputField"), login), nationalNumber));
    ExpectOk(
        app.Send({{"cmd", "toggle"}, {"target", AppProcess::Name("policyToggle")}, {"on", true}}));
    ExpectOk(app.Tap(AppProcess::Name("getSmsButton")));
    ExpectOk(app.WaitFor({{"active", AppProcess::Name("SendCodeUI")}}, 20));
    return "+7" + nationalNumber;
}

void AppServerFixture::EnterCode(AppProcess& app, const std::string& code) {
    auto screen = AppProcess::Name("SendCodeUI");
    ExpectOk(app.Type(AppProcess::Within(AppProcess::Name("inputField"), screen), code));
    ExpectOk(app.Tap(AppProcess::Name("sendCodeButton")));
}

void AppServerFixture::ExpectMainScene(AppProcess& app) {
    nlohmann::json promo = app.WaitFor({{"active", AppProcess::Name("SendPromoUI")}}, 20);
    if (promo.value("ok", false)) {
        ExpectOk(app.Tap(AppProcess::Name("sendPromoButton")));
    }
    ExpectOk(app.WaitFor({{"active", AppProcess::Name("TapBarMenu")}}, 20));
}

void AppServerFixture::SignInBySms(AppProcess& app, const std::string& nationalNumber) {
    std::string phone = RequestCode(app, nationalNumber);
    auto code = server->LastSmsCode(phone);
    ASSERT_TRUE(code.has_value()) << "no SMS code for " << phone;
    EnterCode(app, *code);
}

void AppServerFixture::DismissDialogs(AppProcess& app) {
    for (int i = 0; i < 4; ++i) {
        app.Frames(10);
        if (!app.Get(AppProcess::Name("ModalUI"))["node"].value("active", false)) {
            return;
        }
        app.Send({{"cmd", "key"}, {"key", "back"}});
    }
}
