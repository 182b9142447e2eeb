#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/text/Regex.h"

#include <pcre2.h>

namespace platform {

namespace {

// PCRE2 rejects a null subject even with length 0, which an empty string_view may carry.
PCRE2_SPTR Bytes(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data() != nullptr ? text.data() : "");
}

}  // namespace

void Regex::CodeDeleter::operator()(pcre2_real_code_8* value) const {
    pcre2_code_free(value);
}

void Regex::MatchDataDeleter::operator()(pcre2_real_match_data_8* value) const {
    pcre2_match_data_free(value);
}

Regex::Regex(std::string_view pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code.reset(pcre2_compile(Bytes(pattern), pattern.size(), PCRE2_UTF | PCRE2_UCP, &errorCode,
                             &errorOffset, nullptr));
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        error = std::string(reinterpret_cast<const char*>(message)) + " at offset " +
                std::to_string(errorOffset);
        return;
    }
    // JIT is an optimisation only; the interpreter is used where it is unavailable.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    matchData.reset(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!matchData) {
        code.reset();
        error = "out of memory";
    }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::FullMatch(std::string_view text) const {
    if (!code) {
        return false;
    }
    return pcre2_match(code.get(), Bytes(text), text.size(), 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED,
                       matchData.get(), nullptr) >= 0;
}

bool Regex::Search(std::string_view text) const {
    return Find(text).has_value();
}

std::optional<Regex::Match> Regex::Find(std::string_view text, std::size_t start) const {
    if (!code || start > text.size()) {
        return std::nullopt;
    }
    if (pcre2_match(code.get(), Bytes(text), text.size(), start, 0, matchData.get(), nullptr) < 0) {
        return std::nullopt;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData.get());
    // \K in a lookbehind can put the start after the end; report an empty match then.
    const std::size_t begin = ovector[0];
    const std::size_t end = ovector[1] < begin ? begin : ovector[1];
    return Match{begin, end - begin};
}

std::optional<std::string> Regex::ReplaceAll(std::string_view text,
                                             std::string_view replacement) const {
    if (!code) {
        return std::nullopt;
    }
    // First try a buffer with some room to grow; on overflow PCRE2 reports the exact size.
    std::string output(text.size() + text.size() / 2 + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE outputLength = output.size();
        const int result =
            pcre2_substitute(code.get(), Bytes(text), text.size(), 0,
                             PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH,
                             matchData.get(), nullptr, Bytes(replacement), replacement.size(),
                             reinterpret_cast<PCRE2_UCHAR*>(output.data()), &outputLength);
        if (result >= 0) {
            output.resize(outputLength);
            return output;
        }
        if (result != PCRE2_ERROR_NOMEMORY) {
            return std::nullopt;
        }
        // outputLength now holds the size needed, including the terminating zero.
        output.assign(outputLength, '\0');
    }
    return std::nullopt;
}

}  // namespace platform
