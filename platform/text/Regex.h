#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Keep pcre2.h out of this header; the compiled pattern is opaque to callers.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace platform {

// A PCRE2 pattern compiled once with UTF and Unicode properties (\w, \s, \d follow the Unicode
// categories). The match data is reused between calls, so one Regex must not be used from two
// threads at once.
class Regex {
public:
    struct Match {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // False when the pattern did not compile; every operation then reports no match / failure.
    bool IsValid() const { return code != nullptr; }
    const std::string& Error() const { return error; }

    bool FullMatch(std::string_view text) const;
    // True when the pattern matches anywhere in text.
    bool Search(std::string_view text) const;
    // The first match at or after byte offset start.
    std::optional<Match> Find(std::string_view text, std::size_t start = 0) const;
    // Every match replaced; replacement uses PCRE2 syntax ($1, ${name}, $$). nullopt when the
    // pattern is invalid, text is not valid UTF-8 or the replacement is malformed.
    std::optional<std::string> ReplaceAll(std::string_view text,
                                          std::string_view replacement) const;

private:
    struct CodeDeleter {
        void operator()(pcre2_real_code_8* value) const;
    };
    struct MatchDataDeleter {
        void operator()(pcre2_real_match_data_8* value) const;
    };

    std::unique_ptr<pcre2_real_code_8, CodeDeleter> code;
    std::unique_ptr<pcre2_real_match_data_8, MatchDataDeleter> matchData;
    std::string error;
};

}  // namespace platform
