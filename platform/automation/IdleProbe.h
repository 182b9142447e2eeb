#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Tells whether the application has network work outstanding: no task waits on a request
// and the HTTP client has nothing in flight. The count comes from HttpClient unless another
// counter is bound (tests that fake the network).
class IdleProbe {
public:
    using Counter = std::function<std::size_t()>;

    static void BindRequestsInFlight(Counter counter);
    // Back to HttpClient's count with an empty counter.
    static std::size_t RequestsInFlight();
    static std::size_t TasksWaitingOnRequests();
    static bool IsIdle();
    // "2 requests in flight, 1 task waiting on a request", for failed waits.
    static std::string Describe();
};

}  // namespace platform
