#pragma once

#include <httplib.h>

#include <cstdint>
#include <deque>

#include "JsonText.h"

// The requests received, for the admin API; authorization values and passwords are masked.
// Called under the server's lock.
class RequestLog {
public:
    void Record(const httplib::Request& request);
    // Entries numbered `since` and later, with "next": the number the next entry will get.
    Json Since(std::int64_t since) const;

    static std::string MaskAuthorization(const std::string& value);

private:
    static constexpr std::size_t kKept = 5000;
    // Larger bodies are kept as their size only: a burst of them would fill the memory.
    static constexpr std::size_t kLargestBody = 64 * 1024;
    std::deque<Json> entries;
    std::int64_t nextIndex = 0;
};
