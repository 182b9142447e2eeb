#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "balance/Payment.h"
#include "platform/core/FrameTask.h"
#include "platform/net/WebRequest.h"

// The payment provider's two calls, each a task the caller starts on a host of its choosing.
// They go straight to the provider (its own base URL, basic authorization from the shop's
// credentials, no bearer token) and a failure only reaches the log as "error request
// PaymentRequest: {code}\n{text}": no dialog, no retry. The completion runs once, with the
// payment or with none.
class RequestAPIyandex {
public:
    using PaymentCallback = std::function<void(std::optional<Payment>)>;
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // Creates a payment of `price` roubles for bundle `bundleId`, to be credited to the held
    // profile's billing account. Never sent twice by the HTTP client: it spends money.
    static platform::FrameTask PaymentRequest(float price, std::uint32_t bundleId,
                                              PaymentCallback callback);
    // Reads a payment back, 5 seconds after it is started.
    static platform::FrameTask CheckStatus(std::string id, PaymentCallback callback);

    // The key that makes a repeated creation the same payment: the UTC time to the second
    // ("2024-05-01T10:00:00Z"), then the profile id. One attempt per second and user.
    static std::string IdempotenceKey(std::chrono::system_clock::time_point now,
                                      std::int64_t profileId);
    // Where the idempotence key takes its time from (tests); the system clock by default.
    static void SetWallClock(WallClock clock);

private:
    // A request to the provider's API with the shop's authorization and the JSON type.
    static platform::WebRequest ProviderRequest(const std::string& path, const std::string& method);
    static std::optional<Payment> ReadPayment(const platform::WebRequest& request);
};
