/*
 * Checks how command line arguments become launch options, and when the program should end before
 * starting. Arguments go through Parse, which gives either options or an error text, and the
 * result then goes to EarlyExit, which gives an exit code or nothing when the launch may go on.
 * Tables of accepted and rejected command lines cover the single flags. Default folders depend on
 * the environment, so the last test sets the variables itself and restores them afterwards.
 */
#include "platform/automation/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // Takes a null value to mean that the variable should be absent for the test. The name is kept
    // as a pointer, not copied, so it must outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before the change, because the pointer from getenv
        // may stop being valid once the environment is modified.
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, which differs from an empty value,
        // so it is removed again and not set to "".
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // In the constructor's initialiser the parameter of the same name is what gets stored here.
    const char* name;
    std::optional<std::string> previous;
};

// Each case pairs arguments with a check on the resulting options, so a new flag needs one more
// entry. Both spellings, `--flag value` and `--flag=value`, appear among the cases.
TEST(CommandLineTest, AppliesEachFlag) {
    using Check = std::function<void(const LaunchOptions&)>;
    struct Case {
        std::vector<std::string> args;
        Check check;
    };
    const std::vector<Case> cases = {
        {{},
         [](const LaunchOptions& o) {
             // With no arguments these are the plain defaults. The optional fields stay empty, so
             // "not given" can be told apart from any given value.
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.automation);
             EXPECT_EQ(o.clock, LaunchOptions::ClockKind::Real);
             EXPECT_EQ(o.platform, DevicePlatform::Other);
             EXPECT_EQ(o.screenWidth, 390);
             EXPECT_EQ(o.screenHeight, 844);
             EXPECT_FALSE(o.safeArea.has_value());
             EXPECT_FALSE(o.seed.has_value());
             EXPECT_FALSE(o.configFile.has_value());
             EXPECT_FALSE(o.connectTimeoutSeconds.has_value());
             EXPECT_FALSE(o.stallTimeoutSeconds.has_value());
             EXPECT_FALSE(o.link.has_value());
         }},
        {{"--automation"},
         [](const LaunchOptions& o) {
             EXPECT_TRUE(o.automation);
             // Automation changes the default clock only. In the next case an explicit `--clock
             // real` wins although it comes before `--automation`, so the default must be settled
             // after all arguments are read.
             EXPECT_EQ(o.clock, LaunchOptions::ClockKind::Simulated);
         }},
        {{"--clock", "real", "--automation"},
         [](const LaunchOptions& o) { EXPECT_EQ(o.clock, LaunchOptions::ClockKind::Real); }},
        {{"--clock=sim"},
         [](const LaunchOptions& o) { EXPECT_EQ(o.clock, LaunchOptions::ClockKind::Simulated); }},
        {{"--headless", "--gallery"},
         [](const LaunchOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_TRUE(o.gallery);
             EXPECT_FALSE(o.help);
         }},
        {{"--config", "/tmp/c.json", "--data-dir", "/tmp/d"},
         [](const LaunchOptions& o) {
             EXPECT_EQ(o.configFile, std::filesystem::path("/tmp/c.json"));
             EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
             // Giving a data folder moves the cache below it as well, so a run with its own data
             // does not share the default cache.
             EXPECT_EQ(o.cacheDir, std::filesystem::path("/tmp/d/cache"));
         }},
        {{"--platform", "ios"},
         [](const LaunchOptions& o) { EXPECT_EQ(o.platform, DevicePlatform::IOS); }},
        {{"--platform=android"},
         [](const LaunchOptions& o) { EXPECT_EQ(o.platform, DevicePlatform::Android); }},
        {{"--screen", "1080x1920"},
         [](const LaunchOptions& o) {
             EXPECT_EQ(o.screenWidth, 1080);
             EXPECT_EQ(o.screenHeight, 1920);
         }},
        {{"--safe-area", "0,47.5,390,763"},
         [](const LaunchOptions& o) {
             // Guards the dereference below. On failure it returns from this lambda only, and the
             // loop goes on with the remaining cases.
             ASSERT_TRUE(o.safeArea.has_value());
             // Exact comparison works because 47.5 has an exact binary form; a value such as 47.1
             // could differ between float and double.
             EXPECT_EQ(*o.safeArea, (Rect{0, 47.5f, 390, 763}));
         }},
        {{"--seed", "18446744073709551615"},
         [](const LaunchOptions& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
        {{"--connect-timeout", "0.5", "--stall-timeout=2"},
         [](const LaunchOptions& o) {
             // Timeouts are in seconds and may have a fraction; both values used here are exact in
             // binary.
             EXPECT_EQ(o.connectTimeoutSeconds, 0.5);
             EXPECT_EQ(o.stallTimeoutSeconds, 2.0);
         }},
        // The desktop passes a link of our scheme as it came; the running instance judges it.
        {{"--data-dir", "/tmp/d", "vemo://main", "--headless"},
         [](const LaunchOptions& o) {
             EXPECT_EQ(o.link, "vemo://main");
             EXPECT_TRUE(o.headless);
         }},
        {{"Vemo://main?x=--seed"},
         [](const LaunchOptions& o) {
             // The scheme is matched without regard to case, but the link keeps its spelling. The
             // `--seed` inside it stays part of the link and is not read as a flag.
             EXPECT_EQ(o.link, "Vemo://main?x=--seed");
             EXPECT_FALSE(o.seed.has_value());
         }},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) {
            line += a + " ";
        }
        // Names the failing case by its arguments; the case without arguments shows as an empty
        // line.
        SCOPED_TRACE(line);
        auto result = CommandLine::Parse(c.args);
        // Must stop here on failure, since the options are dereferenced right after it.
        ASSERT_TRUE(result.options.has_value()) << result.error;
        c.check(*result.options);
        // None of these cases asks for help or holds an error, so the program is expected to
        // start.
        EXPECT_EQ(CommandLine::EarlyExit(result), std::nullopt);
    }
}

// The entries cover unknown flags, stray words, a foreign link scheme, a repeated link, missing or
// empty values, a value on a flag that takes none, and numbers with the wrong count, sign, range
// or trailing text.
TEST(CommandLineTest, RejectsBadCommandLinesWithExitCodeTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--verbose"},
        {"-h"},
        {"stray"},
        {"https://example.org/"},
        {"vemo://main", "vemo://main"},
        {"--clock"},
        {"--clock", "fast"},
        {"--platform", "windows"},
        {"--screen", "390"},
        {"--screen", "0x844"},
        {"--screen", "390x-1"},
        {"--screen", "390x844x2"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "a,b,c,d"},
        {"--seed", "-1"},
        {"--seed", "12abc"},
        {"--headless=yes"},
        {"--config="},
        {"--stall-timeout", "0"},
        {"--connect-timeout", "-1"},
        {"--stall-timeout", "inf"},
        {"--connect-timeout", "1s"},
    };
    for (const auto& args : bad) {
        // Reads the first argument directly, so an entry in the table must not be empty. An empty
        // command line would not belong here anyway, as it is accepted.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        auto result = CommandLine::Parse(args);
        EXPECT_FALSE(result.options.has_value());
        // Also gives the search below its meaning: an empty error text would be found in any
        // output.
        EXPECT_FALSE(result.error.empty());
        // Capturing has to begin before EarlyExit writes, and reading the captured text ends it,
        // so each round of the loop needs its own pair.
        testing::internal::CaptureStderr();
        EXPECT_EQ(CommandLine::EarlyExit(result), 2);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(result.error), std::string::npos);
    }
}

TEST(CommandLineTest, HelpListsEveryFlagAndExitsZero) {
    // Help is part of a valid command line: Parse still returns options, and it is EarlyExit that
    // prints the text and asks for exit code 0.
    auto parsed = CommandLine::Parse(std::vector<std::string>{"--automation", "--help"});
    ASSERT_TRUE(parsed.options.has_value());
    testing::internal::CaptureStdout();
    EXPECT_EQ(CommandLine::EarlyExit(parsed), 0);
    std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(help, CommandLine::HelpText());
    // Keep this list in step with the parser: a flag missing here is not checked against the help
    // text.
    for (const char* flag : {"--headless", "--automation", "--clock", "--config", "--data-dir",
                             "--platform", "--screen", "--safe-area", "--seed", "--gallery",
                             "--help", "--connect-timeout", "--stall-timeout"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
        // Every listed flag is one the parser accepts.
        std::vector<std::string> args = {flag};
        // Converted to a string because comparing two `const char*` would compare addresses, not
        // text. Flags that need a value get a valid one here; the remaining ones are parsed alone.
        if (std::string(flag) == "--clock") {
            args.push_back("sim");
        } else if (std::string(flag) == "--platform") {
            args.push_back("other");
        } else if (std::string(flag) == "--screen") {
            args.push_back("10x10");
        } else if (std::string(flag) == "--safe-area") {
            args.push_back("0,0,1,1");
        } else if (std::string(flag) == "--seed" || std::string(flag) == "--connect-timeout" ||
                   std::string(flag) == "--stall-timeout") {
            args.push_back("1");
        } else if (std::string(flag) == "--config" || std::string(flag) == "--data-dir") {
            args.push_back("x");
        }
        EXPECT_TRUE(CommandLine::Parse(args).options.has_value()) << flag;
    }
}

// Two blocks, so that the variables of the first are restored before the second sets its own.
TEST(CommandLineTest, DefaultsFollowTheXdgFolders) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        // Each variable gets a different folder, so a default built from the wrong one would show.
        ScopedEnv state("XDG_STATE_HOME", "/x/state");
        ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
        EXPECT_EQ(CommandLine::DefaultDataDir(), std::filesystem::path("/x/data/medlearn"));
        EXPECT_EQ(CommandLine::DefaultLogFile(),
                  std::filesystem::path("/x/state/medlearn/medlearn.log"));
        // The parsed options must agree with the default functions when no flag overrides them.
        auto parsed = CommandLine::Parse(std::vector<std::string>{});
        ASSERT_TRUE(parsed.options.has_value());
        EXPECT_EQ(parsed.options->dataDir, std::filesystem::path("/x/data/medlearn"));
        EXPECT_EQ(parsed.options->logFile, std::filesystem::path("/x/state/medlearn/medlearn.log"));
        EXPECT_EQ(parsed.options->windowStateFile,
                  std::filesystem::path("/x/state/medlearn/window.json"));
        EXPECT_EQ(parsed.options->cacheDir, std::filesystem::path("/x/cache/medlearn"));

        // Parallel instances with their own data never share the window's place, and
        // automation runs never remember it.
        parsed = CommandLine::Parse(std::vector<std::string>{"--data-dir", "/tmp/run1"});
        // The window file follows the data folder and leaves the state folder, although
        // XDG_STATE_HOME is still set.
        EXPECT_EQ(parsed.options->windowStateFile, std::filesystem::path("/tmp/run1/window.json"));
        parsed = CommandLine::Parse(std::vector<std::string>{"--automation"});
        EXPECT_TRUE(parsed.options->windowStateFile.empty());
        // Automation wins over the data folder: the path stays empty even though `--data-dir`
        // alone would have set one.
        parsed = CommandLine::Parse(std::vector<std::string>{"--automation", "--data-dir", "/d"});
        EXPECT_TRUE(parsed.options->windowStateFile.empty());
    }
    {
        // With the XDG variables missing or ignored, the paths are built from HOME, so it is fixed
        // to make the expected values independent of the machine.
        ScopedEnv home("HOME", "/home/u");
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv cache("XDG_CACHE_HOME", nullptr);
        // XDG says a relative value is to be ignored.
        ScopedEnv state("XDG_STATE_HOME", "relative/state");
        EXPECT_EQ(CommandLine::DefaultDataDir(),
                  std::filesystem::path("/home/u/.local/share/medlearn"));
        EXPECT_EQ(CommandLine::DefaultLogFile(),
                  std::filesystem::path("/home/u/.local/state/medlearn/medlearn.log"));
        EXPECT_EQ(CommandLine::DefaultCacheDir(), std::filesystem::path("/home/u/.cache/medlearn"));
    }
}

}  // namespace
}  // namespace platform
