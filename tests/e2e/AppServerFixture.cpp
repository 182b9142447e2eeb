/*
 * Gives each test its own server process, working directory and configuration file, then starts
 * the application with that configuration and drives it with JSON commands. The helpers turn
 * answers and flow results into test expectations, so a failed step is reported and the test
 * usually carries on. Launch depends on the file SetUp writes.
 */
#include "AppServerFixture.h"

void AppServerFixture::SetUp() {
    server = std::make_unique<ServerProcess>();
    // After a fatal failure here the test body is skipped but TearDown still runs, which is why
    // TearDown checks `work` for null.
    ASSERT_TRUE(server->Running()) << "medlearn-server did not start";
    work =
        std::make_unique<TempDir>(std::string("medlearn-e2e-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    workDir = work->Path();
    configFile = workDir / "Config.json";
    // Tests start from the development configuration; UseProductionBuild overwrites this same
    // file.
    WriteConfig(true);
}

void AppServerFixture::TearDown() {
    // A failed test's configuration and pictures stay for a look.
    if (work && HasFailure()) {
        work->Keep();
    }
}

void AppServerFixture::UseProductionBuild() {
    WriteConfig(false);
}

void AppServerFixture::WriteConfig(bool devBuild) {
    server->WriteAppConfig(configFile, devBuild);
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
    // A failed start does not end the test, and the caller gets a non-null object even then.
    EXPECT_TRUE(app->Started()) << app->StartError();
    return app;
}

void AppServerFixture::ExpectOk(const nlohmann::json& answer) {
    // An answer without an "ok" field counts as a failure.
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
}

void AppServerFixture::ExpectNoFailure(const AppFlows::Failure& failure) {
    EXPECT_FALSE(failure.has_value()) << failure.value_or(nlohmann::json()).dump();
}

// Returns the text of the first Text or InputField component. An empty result may also mean a
// failed lookup or a node without such a component.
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
    ExpectNoFailure(AppFlows::RequestCode(app, nationalNumber));
    // The server looks codes up by the full number, so "9160000101" becomes "+79160000101".
    return "+7" + nationalNumber;
}

void AppServerFixture::EnterCode(AppProcess& app, const std::string& code) {
    ExpectNoFailure(AppFlows::EnterCode(app, code));
}

void AppServerFixture::ExpectMainScene(AppProcess& app) {
    ExpectNoFailure(AppFlows::EnterMainScene(app));
}

void AppServerFixture::SignInBySms(AppProcess& app, const std::string& nationalNumber) {
    std::string phone = RequestCode(app, nationalNumber);
    auto code = server->LastSmsCode(phone);
    // A fatal failure leaves only this helper; the calling test goes on with its next step.
    ASSERT_TRUE(code.has_value()) << "no SMS code for " << phone;
    EnterCode(app, *code);
}

void AppServerFixture::DismissDialogs(AppProcess& app) {
    AppFlows::DismissDialogs(app);
}
