#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "JsonText.h"
#include "Server.h"

// A seeded server on an ephemeral loopback port with a fresh data folder per test.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void Configure(ServerOptions&) {}

    httplib::Client Client() const;
    // Signs in by SMS code and returns the bearer token.
    std::string SignInByPhone(const std::string& phone);
    Json Profile(const std::string& token);

    httplib::Result Get(const std::string& path, const std::string& token = "");
    httplib::Result Send(const std::string& method, const std::string& path, const Json& body,
                         const std::string& token = "");
    static Json Body(const httplib::Result& result);

    std::filesystem::path dataDir;
    std::unique_ptr<Server> server;
    std::string baseUrl;
};
