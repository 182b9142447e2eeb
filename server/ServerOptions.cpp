/*
 * Turns the command line into a ServerOptions, or into a text to print. Parse walks the arguments
 * once; each branch takes its own value through small lambdas that share the loop index, checks it
 * and stores it in the options being built. The whole-number sign-in limits go through
 * FindIntegerSetting, which pairs a flag with its range and a setter. The first bad argument ends
 * the walk with an error text, and the required flags are checked after the last one.
 */
#include "ServerOptions.h"

#include <charconv>
#include <functional>
#include <string_view>
#include <type_traits>

namespace {

// The whole text must be one decimal number that fits. For "12x" from_chars stops at the x, so end
// is not the end of the text and the result is empty; "+5", " 5" and a value too large for long
// long are refused as well. "-5" parses, and the caller's range decides about it.
std::optional<long long> ParseNumber(std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A flag that sets one whole-number limit of the options.
struct IntegerSetting {
    // Both bounds are inclusive, and Parse also prints them in its error text.
    long long lowest;
    long long highest;
    std::function<void(long long)> store;
};

// The returned setter refers to a field of the given options, so it must be used while that object
// is alive and in place. Parse calls it in the same branch that looked it up.
std::optional<IntegerSetting> FindIntegerSetting(std::string_view flag, ServerOptions& options) {
    // 366 days, 31622400 seconds, so that a leap year fits. Ten of these are 316224000, which
    // still fits an int.
    constexpr long long kYear = 366LL * 24 * 3600;
    // Makes a setter for a field of either width, int or int64_t. The cast to the field's own type
    // loses nothing as long as the highest value beside it in the table fits that type; keep this
    // in mind when raising a bound.
    auto into = [](auto& field) {
        return [&field](long long value) {
            field = static_cast<std::remove_reference_t<decltype(field)>>(value);
        };
    };
    if (flag == "--limit-window") {
        return IntegerSetting{1, kYear, into(options.limitWindowSeconds)};
    } else if (flag == "--sms-interval") {
        return IntegerSetting{0, kYear, into(options.smsIntervalSeconds)};
    } else if (flag == "--sms-per-phone") {
        return IntegerSetting{1, 1000000, into(options.smsPerPhone)};
    } else if (flag == "--sms-per-address") {
        return IntegerSetting{1, 1000000, into(options.smsPerAddress)};
    } else if (flag == "--code-lifetime") {
        return IntegerSetting{1, kYear, into(options.codeLifetimeSeconds)};
    } else if (flag == "--guesses-per-phone") {
        return IntegerSetting{1, 1000000, into(options.guessesPerPhone)};
    } else if (flag == "--password-attempts") {
        return IntegerSetting{1, 1000000, into(options.passwordAttempts)};
    } else if (flag == "--attempts-per-address") {
        return IntegerSetting{1, 1000000, into(options.attemptsPerAddress)};
    } else if (flag == "--token-lifetime") {
        return IntegerSetting{1, 10 * kYear, into(options.tokenLifetimeSeconds)};
    } else if (flag == "--remember-lifetime") {
        return IntegerSetting{1, 10 * kYear, into(options.rememberTokenLifetimeSeconds)};
    }
    // An empty result is no error yet: Parse goes on to compare the flag with its remaining
    // branches.
    return std::nullopt;
}

}  // namespace

// The text has to begin with "usage:", because main recognises a request for help by that prefix
// and picks the output stream and the exit code from it.
std::string ServerOptions::Usage() {
    return "usage: medlearn-server --port P --data DIR [options]\n"
           "  --port P                  port to listen on; 0 picks a free one\n"
           "  --data DIR                folder of the database, media and uploads\n"
           "  --seed                    fill an empty database with the demo content\n"
           "  --admin                   answer the test controls under /__admin/ (loopback)\n"
           "  --auto-approve SECONDS    profiles waiting for moderation turn ACTIVE after this\n"
           "  --host ADDR               address to listen on (default 127.0.0.1)\n"
           "  --shop-credentials FILE   payment shop \"shopid:secret\" (default "
           "DATA/shop-credentials,\n"
           "                            generated on first start)\n"
           "  --upload-limit BYTES      largest accepted upload (default 20 MiB)\n"
           "  --body-limit BYTES        largest accepted JSON body (default 64 KiB)\n"
           "  --hint-price COINS        price of one game hint (default 10)\n"
           "  --start-balance COINS     balance of a new user (default 200)\n"
           "  --no-video                do not make the demo video while seeding\n"
           "sign-in limits (answered with 429 when reached; counts are per window):\n"
           "  --limit-window SECONDS    the window of the counts below (default 3600)\n"
           "  --sms-interval SECONDS    least time between two codes to one phone (default 120)\n"
           "  --sms-per-phone N         codes sent to one phone (default 5)\n"
           "  --sms-per-address N       codes asked for from one client address (default 20)\n"
           "  --code-lifetime SECONDS   how long an SMS code can be used (default 300)\n"
           "  --guesses-per-phone N     wrong codes for one phone, across its codes (default 10)\n"
           "  --password-attempts N     wrong passwords for one account (default 5)\n"
           "  --attempts-per-address N  wrong codes and passwords from one address (default 30)\n"
           "  --token-lifetime SECONDS  lifetime of a token signed in without rememberMe\n"
           "                            (default 86400, a day)\n"
           "  --remember-lifetime SECONDS  lifetime of a token signed in with rememberMe\n"
           "                            (default 2592000, 30 days)\n"
           "  --help                    this text\n";
}

std::variant<ServerOptions, std::string> ServerOptions::Parse(int argc, char** argv) {
    ServerOptions options;
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Takes the argument after the flag and moves the loop index past it, so it is not read
        // again as a flag. It is taken whatever it looks like: in "--data --seed" the folder is
        // "--seed". After the last argument there is nothing to take and the result is empty.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // A missing value, a malformed one and one outside low..high all come back empty, so each
        // caller needs one check and one message.
        auto number = [&](long long low, long long high) -> std::optional<long long> {
            auto text = value();
            if (!text) {
                return std::nullopt;
            }
            auto parsed = ParseNumber(*text);
            if (!parsed || *parsed < low || *parsed > high) {
                return std::nullopt;
            }
            return parsed;
        };
        // The program name in front keeps an error from starting with "usage:", which is how main
        // tells it from the help.
        auto bad = [&](std::string_view what) {
            return std::string("medlearn-server: ") + std::string(what) + "\n" + Usage();
        };
        // Returns before the check for required flags, so help works without --port and --data. A
        // bad argument standing earlier is still reported first.
        if (flag == "--help" || flag == "-h") {
            return Usage();
        } else if (flag == "--port") {
            auto port = number(0, 65535);
            if (!port) {
                return bad("--port needs a number from 0 to 65535");
            }
            options.port = static_cast<int>(*port);
            // Remembered apart from the value, since 0 is both the default of options.port and a
            // valid choice.
            havePort = true;
        } else if (flag == "--data") {
            auto dir = value();
            if (!dir || dir->empty()) {
                return bad("--data needs a folder");
            }
            options.dataDir = std::filesystem::path(std::string(*dir));
        } else if (flag == "--seed") {
            options.seed = true;
        } else if (flag == "--admin") {
            options.admin = true;
        } else if (flag == "--no-video") {
            options.makeDemoVideo = false;
        } else if (flag == "--auto-approve") {
            // The lowest accepted value is 0, so the negative default, which leaves profiles to a
            // moderator, is reached only by omitting the flag.
            auto seconds = number(0, 365LL * 24 * 3600);
            if (!seconds) {
                return bad("--auto-approve needs a number of seconds");
            }
            options.autoApproveSeconds = static_cast<int>(*seconds);
        } else if (flag == "--host") {
            auto host = value();
            if (!host || host->empty()) {
                return bad("--host needs an address");
            }
            options.host = std::string(*host);
        } else if (flag == "--shop-credentials") {
            auto file = value();
            if (!file || file->empty()) {
                return bad("--shop-credentials needs a file");
            }
            options.shopCredentialsFile = std::filesystem::path(std::string(*file));
        } else if (flag == "--upload-limit") {
            // The upper bound is 2 to the 30th, 1073741824 bytes or 1 GiB.
            auto bytes = number(1, 1LL << 30);
            if (!bytes) {
                return bad("--upload-limit needs a number of bytes");
            }
            options.uploadLimitBytes = static_cast<std::size_t>(*bytes);
        } else if (flag == "--body-limit") {
            auto bytes = number(1, 1LL << 30);
            if (!bytes) {
                return bad("--body-limit needs a number of bytes");
            }
            // The lookup sits inside the chain, so the limit flags need no branches of their own.
            // A new limit takes a row in FindIntegerSetting, a field and its line in Usage.
            options.bodyLimitBytes = static_cast<std::size_t>(*bytes);
        } else if (auto limit = FindIntegerSetting(flag, options)) {
            auto parsed = number(limit->lowest, limit->highest);
            if (!parsed) {
                return bad(std::string(flag) + " needs a number from " +
                           std::to_string(limit->lowest) + " to " + std::to_string(limit->highest));
            }
            // Writes straight into the local options through the reference held by the setter.
            limit->store(*parsed);
        } else if (flag == "--hint-price") {
            auto coins = number(0, 1000000);
            if (!coins) {
                return bad("--hint-price needs a number of coins");
            }
            options.hintPrice = static_cast<double>(*coins);
        } else if (flag == "--start-balance") {
            auto coins = number(0, 1000000000);
            if (!coins) {
                return bad("--start-balance needs a number of coins");
            }
            options.startBalance = static_cast<double>(*coins);
        } else {
            return bad("unknown argument " + std::string(flag));
        }
    }
    // Checked after the loop, so the flags may come in any order. A flag given twice keeps its
    // last value.
    if (!havePort || options.dataDir.empty()) {
        return std::string("medlearn-server: --port and --data are required\n") + Usage();
    }
    return options;
}
