/*
 * Checks the command-line parser for the limit flags. A table pairs each flag with a reader for
 * the setting it should change; every row is parsed with a good value and compared with default
 * options, then parsed with bad values. ParseFlags builds the argv that ServerOptions::Parse reads
 * and returns either the options or an error text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ServerOptions.h"

namespace {

std::variant<ServerOptions, std::string> ParseFlags(std::vector<std::string> flags) {
    // Adds the program name and two basic flags in front. This must come before the pointers are
    // collected, because the insertion moves the strings and would leave earlier pointers stale.
    flags.insert(flags.begin(), {"medlearn-server", "--port", "0", "--data", "/tmp/x"});
    std::vector<char*> argv;
    for (std::string& flag : flags) {
        argv.push_back(flag.data());
    }
    return ServerOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(ServerOptionsTest, EachLimitFlagSetsItsOwnSetting) {
    struct Case {
        const char* flag;
        std::function<long long(const ServerOptions&)> read;
    };
    const Case cases[] = {
        {"--limit-window", [](const ServerOptions& o) { return o.limitWindowSeconds; }},
        {"--sms-interval", [](const ServerOptions& o) { return o.smsIntervalSeconds; }},
        {"--sms-per-phone", [](const ServerOptions& o) { return o.smsPerPhone; }},
        {"--sms-per-address", [](const ServerOptions& o) { return o.smsPerAddress; }},
        {"--code-lifetime", [](const ServerOptions& o) { return o.codeLifetimeSeconds; }},
        {"--guesses-per-phone", [](const ServerOptions& o) { return o.guessesPerPhone; }},
        {"--password-attempts", [](const ServerOptions& o) { return o.passwordAttempts; }},
        {"--attempts-per-address", [](const ServerOptions& o) { return o.attemptsPerAddress; }},
        {"--token-lifetime", [](const ServerOptions& o) { return o.tokenLifetimeSeconds; }},
        {"--remember-lifetime",
         [](const ServerOptions& o) { return o.rememberTokenLifetimeSeconds; }},
        {"--body-limit", [](const ServerOptions& o) { return o.bodyLimitBytes; }},
        {"--upload-limit", [](const ServerOptions& o) { return o.uploadLimitBytes; }},
    };
    const ServerOptions defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        auto parsed = ParseFlags({c.flag, "7"});
        // The message is evaluated only when the assertion fails, so std::get is not asked for an
        // error text that is absent.
        ASSERT_TRUE(std::holds_alternative<ServerOptions>(parsed)) << std::get<std::string>(parsed);
        const ServerOptions& options = std::get<ServerOptions>(parsed);
        EXPECT_EQ(c.read(options), 7);
        // Counts the table's settings that differ from the defaults. A flag wired to two settings
        // would give 2. The check relies on no default being 7: such a setting would show as
        // unchanged and give 0.
        int changed = 0;
        for (const Case& other : cases) {
            changed += other.read(options) != other.read(defaults);
        }
        EXPECT_EQ(changed, 1) << "one flag, one setting";
        // Each of these must produce the error text instead of options, among them a negative
        // number, a non-number and a value beyond 32 bits.
        for (const char* bad : {"-3", "x", "", "99999999999"}) {
            EXPECT_TRUE(std::holds_alternative<std::string>(ParseFlags({c.flag, bad}))) << bad;
        }
    }
    EXPECT_EQ(defaults.uploadLimitBytes, 20u * 1024 * 1024) << "the client's photo limit";
}

}  // namespace
