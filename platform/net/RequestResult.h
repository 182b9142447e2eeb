#pragma once

namespace platform {

// How a finished WebRequest ended.
enum class RequestResult {
    InProgress,           // not sent yet, or still in flight
    Success,              // a response below 400 arrived (and decoded, for texture downloads)
    ConnectionError,      // no complete response: refused, unreachable, timed out, dropped
    ProtocolError,        // the server answered with a status of 400 or more
    DataProcessingError,  // the response arrived but its body could not be processed
};

const char* RequestResultName(RequestResult result);

}  // namespace platform
