#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// Everything the server is told at start-up.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    std::filesystem::path dataDir;
    bool seed = false;
    bool admin = false;
    int autoApproveSeconds = -1;                // below 0: profiles wait for a moderator
    std::filesystem::path shopCredentialsFile;  // empty: DATA/shop-credentials
    std::size_t uploadLimitBytes = 5 * 1024 * 1024;
    std::size_t bodyLimitBytes = 64 * 1024;
    double hintPrice = 10;
    double startBalance = 200;
    bool makeDemoVideo = true;
    bool fastPasswordHashing = false;  // tests only: the hashing library's minimum cost

    // The options, or the text to print (a usage error, or the help when asked for).
    static std::variant<ServerOptions, std::string> Parse(int argc, char** argv);
    static std::string Usage();
};
