#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// The automation command "events": the analytics events accepted so far in this run,
// each as {"name": …, "params": {…}}.
class AnalyticsEventsCommand {
public:
    // Adds the command to the automation driver; registering again changes nothing.
    static void Register();
    // The answer's "events" array.
    static nlohmann::json EventsJson();
};

}  // namespace platform
