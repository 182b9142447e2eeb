#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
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

// How a kind of call judges what came back.
struct Judge {
    // True for an answer; false for a failure, which it has already reported.
    std::function<bool(const platform::WebRequest&)> accepted;
    // An answer that read into nothing the caller can use: reported here, once for every
    // endpoint, so no screen is left waiting on an answer nobody mentioned.
    std::function<void(const platform::WebRequest&)> unreadable;
};

// A connection or protocol error; anything else counts as an answer.
inline bool Failed(const platform::WebRequest& request) {
    const platform::RequestResult result = request.Result();
    return result == platform::RequestResult::ConnectionError ||
           result == platform::RequestResult::ProtocolError;
}

// An answer that began (its status said it was one) and then broke off: the connection
// closed or stalled before the whole body had come.
inline bool CutShort(const platform::WebRequest& request) {
    return request.Result() == platform::RequestResult::ConnectionError &&
           request.ResponseCode() > 0 && request.ResponseCode() < 400;
}

// Whether a value read from an answer holds anything: a record or array that was there, a
// token that could be stored. Values of other kinds always do.
template <class Value>
bool HoldsResult(const Value& value) {
    if constexpr (std::is_same_v<Value, bool>) {
        return value;
    } else if constexpr (requires { value.has_value(); }) {
        return value.has_value();
    } else {
        return true;
    }
}

// Sends the request and completes with what the judge decides.
template <class Value>
platform::FrameTask Run(Steps<Value> steps, Judge judge) {
    platform::WebRequest request = steps.build();
    co_await request.Send();
    Value value{};
    bool failed = !judge.accepted(request);
    if (!failed) {
        value = steps.read(request);
        if (!HoldsResult(value)) {
            judge.unreadable(request);
            failed = true;
        }
    }
    if (failed && steps.failed) {
        value = steps.failed(request);
    }
    if (steps.complete) {
        steps.complete(std::move(value));
    }
}

// A call whose failures are only written to the log, as "error request {label}: {code}\n
// {text}" at error level; an answer it could not read is a warning (its reader says what
// it missed). Nothing is shown and nothing retried.
template <class Value>
platform::FrameTask RunLogged(std::string label, Steps<Value> steps) {
    auto log = [label](const platform::WebRequest& request) {
        platform::Log::Error("error request " + label + ": " +
                             std::to_string(request.ResponseCode()) + "\n" + request.Text());
    };
    auto unreadable = [label](const platform::WebRequest& request) {
        platform::Log::Warning("unreadable answer " + label + ": " +
                               std::to_string(request.ResponseCode()));
    };
    return Run(std::move(steps), Judge{
                                     .accepted =
                                         [log](const platform::WebRequest& request) {
                                             if (!Failed(request)) {
                                                 return true;
                                             }
                                             log(request);
                                             return false;
                                         },
                                     .unreadable = unreadable,
                                 });
}

}  // namespace EndpointCall
