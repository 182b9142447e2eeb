/*
 * Combines two counts, requests in flight and tasks waiting on requests, into one idle answer and
 * words the same counts for messages. One counter slot, shared by the whole process, decides where
 * the first count comes from.
 */
#include "platform/automation/IdleProbe.h"

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace platform {

namespace {
IdleProbe::Counter& Bound() {
    static IdleProbe::Counter counter;
    return counter;
}
}  // namespace

void IdleProbe::BindRequestsInFlight(Counter counter) {
    Bound() = std::move(counter);
}

std::size_t IdleProbe::RequestsInFlight() {
    // An empty std::function tests false; calling it would throw, hence the check first.
    return Bound() ? Bound()() : HttpClient::Instance().InFlight();
}

std::size_t IdleProbe::TasksWaitingOnRequests() {
    // Without an engine no task can be waiting, so the count is zero and Current() is not called.
    return Engine::Exists() ? Engine::Current().Tasks().TasksWaitingOnRequests() : 0;
}

bool IdleProbe::IsIdle() {
    return TasksWaitingOnRequests() == 0 && RequestsInFlight() == 0;
}

std::string IdleProbe::Describe() {
    std::size_t inFlight = RequestsInFlight();
    std::string text =
        std::to_string(inFlight) + (inFlight == 1 ? " request" : " requests") + " in flight";
    std::size_t waiting = TasksWaitingOnRequests();
    text += ", " + std::to_string(waiting) + (waiting == 1 ? " task" : " tasks") +
            " waiting on a request";
    return text;
}

}  // namespace platform
