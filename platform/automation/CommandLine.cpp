/*
 * Turns the program's arguments into a LaunchOptions value or an error text, and builds the help
 * text and default file locations. One table, kFlags, drives both parsing and help, while the
 * Apply helpers hold the effect of each flag. Parse walks the arguments once, then settles the
 * defaults that depend on which flags were seen. EarlyExit takes that result and tells the caller
 * whether to stop, and with which exit code, or to carry on launching.
 */
#include "platform/automation/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/instance/ReturnLink.h"

namespace platform {

namespace {

// The argument field decides how Parse treats a flag, and its text doubles as the placeholder in
// the help and in the "needs a value" error.
struct Flag {
    const char* name;
    const char* argument;  // null for a switch
    const char* description;
};

// Help lists the flags in this order. A new entry also needs a branch in Apply if it takes a
// value, or in ApplySwitch if not, because both pass over a name they don't know without an error.
constexpr Flag kFlags[] = {
    {"--headless", nullptr, "no window; frames are rendered offscreen (screenshots still work)"},
    {"--automation", nullptr, "read JSON commands on stdin, answer on stdout (one per line)"},
    {"--clock", "sim|real",
     "simulated time advanced by commands (default with --automation) or the real clock"},
    {"--config", "FILE", "the settings asset to use instead of assets/Config.json"},
    {"--data-dir", "DIR", "where the preference and credential stores and the picture cache live"},
    {"--platform", "android|ios|other", "what the application takes the device to be"},
    {"--screen", "WxH", "screen size in logical units (default 390x844)"},
    {"--safe-area", "X,Y,W,H", "the safe area (default the whole screen)"},
    {"--seed", "N", "seed of every random generator"},
    {"--connect-timeout", "SECONDS", "give up an HTTP connection attempt after this long"},
    {"--stall-timeout", "SECONDS", "give up an HTTP exchange that moves no bytes for this long"},
    {"--gallery", nullptr, "show the widget gallery instead of the application"},
    {"--help", nullptr, "print this help and exit"},
};

// Matches the whole name, dashes included, so abbreviations are not found. The pointer refers to
// the static table and stays valid.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : kFlags) {
        if (name == flag.name) {
            return &flag;
        }
    }
    return nullptr;
}

// Succeeds only if the number uses up the whole text: for "12px" from_chars stops at the "p", so
// the result is false although value already holds 12. Leading spaces and a plus sign are refused
// too.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Keeps empty pieces, so "1,,2" gives three parts and ParseNumber later refuses the middle one.
// The result has at least one part, and the parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// An error text, or empty when the value was applied.
std::string Apply(std::string_view name, std::string_view value, LaunchOptions& options,
                  bool& clockGiven) {
    std::string flag(name);
    auto bad = [&](const char* expected) {
        return "invalid value '" + std::string(value) + "' for " + flag + " (expected " + expected +
               ")";
    };
    if (name == "--clock") {
        if (value == "sim") {
            options.clock = LaunchOptions::ClockKind::Simulated;
        } else if (value == "real") {
            options.clock = LaunchOptions::ClockKind::Real;
        } else {
            return bad("sim or real");
        }
        // Tells Parse not to replace this choice with the default that follows from --automation.
        clockGiven = true;
    } else if (name == "--config") {
        if (value.empty()) {
            return bad("a file");
        }
        options.configFile = std::filesystem::path(value);
    } else if (name == "--data-dir") {
        if (value.empty()) {
            return bad("a folder");
        }
        options.dataDir = std::filesystem::path(value);
    } else if (name == "--platform") {
        if (value == "android") {
            options.platform = DevicePlatform::Android;
        } else if (value == "ios") {
            options.platform = DevicePlatform::IOS;
        } else if (value == "other") {
            options.platform = DevicePlatform::Other;
        } else {
            return bad("android, ios or other");
        }
    } else if (name == "--screen") {
        auto parts = Split(value, 'x');
        int width = 0;
        int height = 0;
        // The count is tested first so that parts[1] is read only when it exists; "390x844x2"
        // splits into three parts and is refused.
        if (parts.size() != 2 || !ParseNumber(parts[0], width) || !ParseNumber(parts[1], height) ||
            width <= 0 || height <= 0) {
            return bad("WxH, e.g. 390x844");
        }
        options.screenWidth = width;
        options.screenHeight = height;
    } else if (name == "--safe-area") {
        auto parts = Split(value, ',');
        float v[4] = {};
        bool ok = parts.size() == 4;
        // Testing ok before each step keeps the index inside parts when the count is wrong, and
        // stops at the first bad number.
        for (std::size_t i = 0; ok && i < 4; ++i) {
            ok = ParseNumber(parts[i], v[i]);
        }
        // The offsets may be negative and the sizes may be zero; only negative sizes are refused.
        if (!ok || v[2] < 0 || v[3] < 0) {
            return bad("X,Y,W,H, e.g. 0,47,390,763");
        }
        options.safeArea = Rect{v[0], v[1], v[2], v[3]};
    } else if (name == "--seed") {
        std::uint64_t seed = 0;
        // Parsing into an unsigned type refuses "-1", and a number too large for 64 bits fails
        // instead of wrapping.
        if (!ParseNumber(value, seed)) {
            return bad("a non-negative integer");
        }
        options.seed = seed;
    } else if (name == "--connect-timeout" || name == "--stall-timeout") {
        double seconds = 0;
        // from_chars accepts "inf" and "nan" as numbers, and nan would pass the test against zero,
        // hence the check for a finite value.
        if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds <= 0) {
            return bad("a positive number of seconds");
        }
        (name == "--connect-timeout" ? options.connectTimeoutSeconds
                                     : options.stallTimeoutSeconds) = seconds;
    }
    return {};
}

void ApplySwitch(std::string_view name, LaunchOptions& options) {
    if (name == "--headless") {
        options.headless = true;
    } else if (name == "--automation") {
        options.automation = true;
    } else if (name == "--gallery") {
        options.gallery = true;
    } else if (name == "--help") {
        options.help = true;
    }
}

// Falls back to the home folder, or to the current folder when HOME is unset or empty. With
// XDG_CACHE_HOME unset and HOME=/home/a, ".cache" gives /home/a/.cache.
std::filesystem::path XdgBase(const char* variable, const char* fallbackUnderHome) {
    // XDG says a relative value is to be ignored.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home != nullptr && home[0] != '\0') ? home : ".";
    return base / fallbackUnderHome;
}

}  // namespace

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    LaunchOptions options;
    bool clockGiven = false;
    bool dataDirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with "--" are split, so a link containing "=" stays whole. The
        // first "=" counts: "--config=a=b" yields the value "a=b".
        if (auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const Flag* flag = FindFlag(name);
        // One link is accepted; a second one falls through to the "unexpected argument" error.
        if (flag == nullptr && !options.link && ReturnLink::HasOwnScheme(arg)) {
            options.link = std::string(arg);
            continue;
        }
        if (flag == nullptr) {
            return {std::nullopt, arg.rfind("-", 0) == 0
                                      ? "unknown flag '" + std::string(arg) + "'"
                                      : "unexpected argument '" + std::string(arg) + "'"};
        }
        if (flag->argument == nullptr) {
            if (inlineValue) {
                return {std::nullopt, std::string(name) + " takes no value"};
            }
            ApplySwitch(name, options);
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so a value may begin with "-", as
            // in "--safe-area -5,0,390,844". Advancing i keeps it from being parsed again as a
            // flag.
            value = args[++i];
        } else {
            return {std::nullopt, std::string(name) + " needs a value: " + flag->argument};
        }
        if (std::string error = Apply(name, value, options, clockGiven); !error.empty()) {
            return {std::nullopt, error};
        }
        dataDirGiven = dataDirGiven || name == "--data-dir";
    }
    // Decided after the loop so that flag order doesn't matter: "--clock real --automation" and
    // the reverse both keep the real clock.
    if (!clockGiven) {
        options.clock = options.automation ? LaunchOptions::ClockKind::Simulated
                                           : LaunchOptions::ClockKind::Real;
    }
    if (!dataDirGiven) {
        options.dataDir = DefaultDataDir();
    }
    // Instances started with their own data never share a cache (parallel tests).
    options.cacheDir = dataDirGiven ? options.dataDir / "cache" : DefaultCacheDir();
    // Unlike the cache and window state, the log path does not follow --data-dir.
    options.logFile = DefaultLogFile();
    if (!options.automation) {
        options.windowStateFile =
            dataDirGiven ? options.dataDir / kWindowStateFileName : DefaultWindowStateFile();
    }
    return {options, {}};
}

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] conventionally holds the program name.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}

std::string CommandLine::HelpText() {
    std::string text =
        "Usage: medlearn [flags] [vemo://main]\n\n"
        "The link brings the instance running on the same data folder to the\n"
        "front; without one running, the application simply starts.\n\n"
        "Flags:\n";
    for (const Flag& flag : kFlags) {
        std::string left = std::string("  ") + flag.name;
        if (flag.argument != nullptr) {
            left += std::string(" ") + flag.argument;
        }
        // Descriptions line up at column 30. "  --platform android|ios|other" is exactly 30
        // characters long, so it takes the other branch and gets two spaces to keep the texts
        // apart.
        if (left.size() < 30) {
            left.resize(30, ' ');
        } else {
            left += "  ";
        }
        text += left + flag.description + "\n";
    }
    return text;
}

// An empty result means the launch goes on. Errors are looked at before help, so "--help" next to
// an unknown flag reports the error on stderr, not the help on stdout.
std::optional<int> CommandLine::EarlyExit(const Result& result) {
    if (!result.options) {
        std::fprintf(stderr, "medlearn: %s\nTry 'medlearn --help' for the list of flags.\n",
                     result.error.c_str());
        return kUsageErrorExitCode;
    }
    if (result.options->help) {
        std::fputs(HelpText().c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    return std::nullopt;
}

std::filesystem::path CommandLine::DefaultDataDir() {
    return XdgBase("XDG_DATA_HOME", ".local/share") / "medlearn";
}

std::filesystem::path CommandLine::DefaultCacheDir() {
    return XdgBase("XDG_CACHE_HOME", ".cache") / "medlearn";
}

std::filesystem::path CommandLine::DefaultLogFile() {
    return XdgBase("XDG_STATE_HOME", ".local/state") / "medlearn" / "medlearn.log";
}

std::filesystem::path CommandLine::DefaultWindowStateFile() {
    return XdgBase("XDG_STATE_HOME", ".local/state") / "medlearn" / kWindowStateFileName;
}

}  // namespace platform
