/*
 * Reads the system clock in whole seconds and formats such seconds as UTC text.
 */
#include "TimeText.h"

#include <chrono>
#include <ctime>

std::int64_t TimeText::NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string TimeText::Iso(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills the caller's own struct, unlike gmtime, whose shared result other threads could
    // overwrite.
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}
