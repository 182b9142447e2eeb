/*
 * Lets an automation client read the analytics events of the run as JSON. The registered handler
 * builds the array afresh from the service on each request, so it shows the events up to that
 * moment.
 */
#include "platform/analytics/AnalyticsEventsCommand.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/automation/AutomationDriver.h"

namespace platform {

nlohmann::json AnalyticsEventsCommand::EventsJson() {
    nlohmann::json events = nlohmann::json::array();
    for (const AnalyticsEvent& event : AnalyticsService::Instance().SentEvents()) {
        nlohmann::json params = nlohmann::json::object();
        for (const AnalyticsParam& param : event.params) {
            // Visiting keeps the value's type: text becomes a JSON string, an integer a number. If
            // a key is listed twice, the later value wins.
            std::visit([&](const auto& value) { params[param.key] = value; }, param.value);
        }
        events.push_back({{"name", event.name}, {"params", std::move(params)}});
    }
    return events;
}

void AnalyticsEventsCommand::Register() {
    AutomationDriver::RegisterCommand(
        "events", [](const nlohmann::json&, nlohmann::json& answer) -> std::optional<std::string> {
            answer["events"] = EventsJson();
            return std::nullopt;
        });
}

}  // namespace platform
