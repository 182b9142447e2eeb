#pragma once

#include <string>

#include "platform/analytics/AnalyticsParam.h"

namespace platform {

// An event as the application handed it to the analytics service.
struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace platform
