/*
 * Creates payments at the provider and reads their state. PaymentRequest checks the profile, fixes
 * the key and body, and hands build, read and complete steps to EndpointCall; CheckStatus does the
 * same for an existing payment after a wait. Both build on ProviderRequest for address and
 * authorization, and both read the answer with ReadPayment. SetWallClock replaces the time source
 * behind the keys.
 */
#include "balance/RequestAPIyandex.h"

#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/Config.h"
#include "backend/EndpointCall.h"
#include "balance/PaymentRequest.h"
#include "data/Profile.h"
#include "platform/core/Log.h"
#include "platform/text/Base64.h"
#include "platform/text/Json.h"
#include "platform/text/UrlEncoding.h"

namespace {

constexpr const char* kLogLabel = "PaymentRequest";

// One slot shared by SetWallClock and Now; while it is empty, Now uses the system clock.
RequestAPIyandex::WallClock& Clock() {
    static RequestAPIyandex::WallClock clock;
    return clock;
}

std::chrono::system_clock::time_point Now() {
    const RequestAPIyandex::WallClock& clock = Clock();
    return clock ? clock() : std::chrono::system_clock::now();
}

// What a call that was never sent completes with, once its task runs.
platform::FrameTask NotSent(RequestAPIyandex::PaymentCallback callback) {
    // An empty callback is allowed; calling an empty std::function would throw.
    if (callback) {
        callback(std::nullopt);
    }
    co_return;
}

}  // namespace

// Joins the UTC time, cut to whole seconds, and the profile id without a separator: for profile 42
// the key ends in "Z42". The same profile within the same second therefore gets the same key.
std::string RequestAPIyandex::IdempotenceKey(std::chrono::system_clock::time_point now,
                                             std::int64_t profileId) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    // The stamp takes 20 characters for a four-digit year, so it fits the buffer; strftime returns
    // the length without the terminating zero.
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(stamp, length) + std::to_string(profileId);
}

void RequestAPIyandex::SetWallClock(WallClock clock) {
    Clock() = std::move(clock);
}

platform::WebRequest RequestAPIyandex::ProviderRequest(const std::string& path,
                                                       const std::string& method) {
    // The path is appended as it stands, so it must begin with a slash unless the configured
    // address ends in one.
    platform::WebRequest request(Config::Instance().paymentApiUrl + path, method);
    // The shop id and secret key as user and password; the header is the only place they go.
    request.SetRequestHeader("Authorization",
                             "Basic " + platform::Base64::Encode(Config::YandexKey()));
    request.SetRequestHeader("Content-Type", "application/json");
    return request;
}

std::optional<Payment> RequestAPIyandex::ReadPayment(const platform::WebRequest& request) {
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(request.Text());
    // Valid JSON that is not an object, such as an array, is refused too, since FromJson reads
    // named fields.
    if (!parsed || !parsed->is_object()) {
        platform::Log::Warning("The payment provider's answer could not be read as a payment");
        return std::nullopt;
    }
    return Payment::FromJson(*parsed);
}

// Not a coroutine itself: the profile check, the key and the body are settled during the call, and
// the returned task carries the request.
platform::FrameTask RequestAPIyandex::PaymentRequest(float price, std::uint32_t bundleId,
                                                     PaymentCallback callback) {
    const Profile* holder = Profile::Instance.Get();
    if (holder == nullptr || !holder->profile) {
        platform::Log::Warning("No payment without a signed-in profile");
        // The caller still gets a task to start, and its callback still learns of the failure
        // through an empty payment.
        return NotSent(std::move(callback));
    }
    // Taken now, at the tap: two taps within one second make the same payment.
    const std::string key = IdempotenceKey(Now(), holder->Id());
    // The leading :: picks the struct, because inside this class the plain name means the method.
    const ::PaymentRequest body =
        ::PaymentRequest::ForBundle(price, bundleId, holder->BillingAccountId());
    return EndpointCall::RunLogged<std::optional<Payment>>(
        kLogLabel, {
                       .build =
                           [key, body] {
                               // Key and body are captured by value, so every request built by
                               // this step carries the same key, and the step does not depend on
                               // this function's locals.
                               platform::WebRequest request =
                                   ProviderRequest("/api/v3/payments", "POST");
                               request.SetRequestHeader("Idempotence-Key", key);
                               request.SetBody(platform::Json::Dump(body.ToJson()));
                               request.SetNeverResend();
                               return request;
                           },
                       .read = ReadPayment,
                       .complete = std::move(callback),
                   });
}

// The parameters are taken by value because the coroutine suspends before using them; references
// could dangle by then.
platform::FrameTask RequestAPIyandex::CheckStatus(std::string id, PaymentCallback callback) {
    co_await platform::WaitSeconds(5);
    // Named, not a temporary of the await: g++ 12 mishandles temporaries that hold lambdas
    // across a co_await.
    EndpointCall::Steps<std::optional<Payment>> steps{
        .build =
            [id] {
                // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb" and does
                // not address another path.
                return ProviderRequest(
                    "/api/v3/payments/" + platform::UrlEncoding::EncodePathSegment(id), "GET");
            },
        .read = ReadPayment,
        .complete = std::move(callback),
    };
    platform::FrameTask read = EndpointCall::RunLogged(kLogLabel, std::move(steps));
    // Awaited, so this task ends only after the status call has ended.
    co_await read;
}
