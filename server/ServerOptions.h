#pragma once

#include <cstddef>
#include <cstdint>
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
    // The application accepts photos up to 20 MiB; a smaller limit here would refuse them.
    std::size_t uploadLimitBytes = 20 * 1024 * 1024;
    std::size_t bodyLimitBytes = 64 * 1024;

    // Sign-in limits. Counts are per window of `limitWindowSeconds`.
    int smsIntervalSeconds = 120;   // least time between two codes sent to one phone
    int smsPerPhone = 5;            // codes sent to one phone
    int smsPerAddress = 20;         // codes asked for from one client address
    int codeLifetimeSeconds = 300;  // how long a code can be used
    int guessesPerPhone = 10;       // wrong codes for one phone, across all its codes
    int passwordAttempts = 5;       // wrong passwords for one account
    int attemptsPerAddress = 30;    // wrong codes and passwords from one client address
    int limitWindowSeconds = 3600;
    std::int64_t tokenLifetimeSeconds = 24 * 3600;               // signed in without "rememberMe"
    std::int64_t rememberTokenLifetimeSeconds = 30 * 24 * 3600;  // with "rememberMe"

    double hintPrice = 10;
    double startBalance = 200;
    bool makeDemoVideo = true;
    bool fastPasswordHashing = false;  // tests only: the hashing library's minimum cost

    // The options, or the text to print (a usage error, or the help when asked for).
    static std::variant<ServerOptions, std::string> Parse(int argc, char** argv);
    static std::string Usage();
};
