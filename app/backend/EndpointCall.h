#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/core/FrameTask.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"

// The steps every call of a remote API takes, in one place so a new endpoint cannot forget
// one: build its request, send it, tell a failure from an answer, read the answer, and
// complete once with the result. The backend's calls judge a failure through the request
// frame (dialogs, a retry on the persistent host: RequestAPI::Call); the payment
// provider's calls only log it (RunLogged).
namespace EndpointCall {

template <class Value>
struct Steps {
    // Makes the request; a retry makes it again.
    std::function<platform::WebRequest()> build;
    // What a successful answer is read into.
    std::function<Value(const platform::WebRequest&)> read;
    // What the caller gets after a failure; without it, Value's default (false, none).
    std::function<Value(const platform::WebRequest&)> failed;
    // Runs once with the result; may be empty (a call nobody waits for).
    std::function<void(Value)> complete;
};

// A connection or protocol error; anything else counts as an answer.
inline bool Failed(const platform::WebRequest& request) {
    const platform::RequestResult result = request.Result();
    return result == platform::RequestResult::ConnectionError ||
           result == platform::RequestResult::ProtocolError;
}

// Sends the request and completes with what `accepted` (true for an answer) decides.
template <class Value>
platform::FrameTask Run(Steps<Value> steps,
                        std::function<bool(const platform::WebRequest&)> accepted) {
    platform::WebRequest request = steps.build();
    co_await request.Send();
    Value value{};
    if (accepted(request)) {
        value = steps.read(request);
    } else if (steps.failed) {
        value = steps.failed(request);
    }
    if (steps.complete) {
        steps.complete(std::move(value));
    }
}

// A call whose failures are only written to the log, as "error request {label}: {code}\n
// {text}" at error level; nothing is shown and nothing retried.
template <class Value>
platform::FrameTask RunLogged(std::string label, Steps<Value> steps) {
    return Run(std::move(steps), [label = std::move(label)](const platform::WebRequest& request) {
        if (!Failed(request)) {
            return true;
        }
        platform::Log::Error("error request " + label + ": " +
                             std::to_string(request.ResponseCode()) + "\n" + request.Text());
        return false;
    });
}

}  // namespace EndpointCall
