#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AppFlows.h"
#include "support/AppProcess.h"
#include "support/ServerProcess.h"
#include "support/Targets.h"
#include "support/TempDir.h"

// The application against a real medlearn-server with its demo content: the server, a
// configuration pointing the application at it, and helpers for the flows many tests
// walk through (signing in by SMS).
class AppServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application; `dataDir` keeps its stores across launches when given.
    std::unique_ptr<AppProcess> Launch(std::vector<std::string> args = {},
                                       const std::filesystem::path& dataDir = {});
    // Types a Russian number, accepts the policy, asks for a code and types it.
    void SignInBySms(AppProcess& app, const std::string& nationalNumber);
    // Asks for a code and stops on the code screen; returns the full phone number.
    std::string RequestCode(AppProcess& app, const std::string& nationalNumber);
    void EnterCode(AppProcess& app, const std::string& code);
    // From the promo step (or straight) into the main scene.
    void ExpectMainScene(AppProcess& app);

    // Closes whatever dialogs the main scene opens on arrival (reminder, guide invitation).
    static void DismissDialogs(AppProcess& app);
    // Rewrites the configuration as a production build's (analytics on, no error details).
    void UseProductionBuild();

    static void ExpectOk(const nlohmann::json& answer);
    static void ExpectNoFailure(const AppFlows::Failure& failure);
    static std::string TextOf(AppProcess& app, const nlohmann::json& target);

    void WriteConfig(bool devBuild);

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<TempDir> work;
    std::filesystem::path configFile;
    std::filesystem::path workDir;
};
