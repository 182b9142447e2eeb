#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/analytics/AnalyticsTransport.h"

namespace platform {

class WebRequest;

// Batches over the shared HTTP client. The frame loop's network stage (NetSystem) moves
// the transfer along; Wait drives the client itself, for quit when no frames run.
class WebRequestTransport : public AnalyticsTransport {
public:
    WebRequestTransport();
    ~WebRequestTransport() override;

    void Start(const std::string& url, const std::string& body) override;
    std::optional<long> Poll() override;
    std::optional<long> Wait(double seconds) override;
    void Cancel() override;

private:
    std::unique_ptr<WebRequest> request;
};

}  // namespace platform
