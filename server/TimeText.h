#pragma once

#include <cstdint>
#include <string>

// Wall-clock helpers for the records' date fields.
class TimeText {
public:
    static std::int64_t NowSeconds();
    // "2024-05-01T10:00:00Z"
    static std::string Iso(std::int64_t seconds);
    static std::string NowIso() { return Iso(NowSeconds()); }
};
