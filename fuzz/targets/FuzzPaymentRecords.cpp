/*
 * Puts arbitrary text through the payment code in two independent readings. First it is taken as a
 * list of bundles, and each bundle's price goes into a payment request that is written as JSON and
 * parsed back. Then the same text is taken as a single payment, whose amount and confirmation must
 * survive being written and read again. Text that does not parse is no failure; only a broken
 * round trip is.
 */
#include "FuzzPaymentRecords.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "backend/BundleModel.h"
#include "backend/JsonHelper.h"
#include "balance/Amount.h"
#include "balance/Payment.h"
#include "balance/PaymentMethodData.h"
#include "balance/PaymentRequest.h"
#include "platform/text/Json.h"
#include "platform/text/JsonReader.h"

namespace {

// The provider reads the amount as a plain decimal: no exponent, no grouping, a point, and the
// very price the bundle had.
void CheckPaymentRequest(const BundleModel& bundle, std::int64_t billingAccountId) {
    const PaymentRequest request =
        PaymentRequest::ForBundle(bundle.price, bundle.id, billingAccountId);
    // Dumped and parsed again so that the checks see the written text and not the values still in
    // memory.
    const std::optional<nlohmann::json> body =
        platform::Json::Parse(platform::Json::Dump(request.ToJson()));
    FuzzCheck(body && body->is_object(), "a payment request is a JSON object");
    const platform::JsonReader amount(platform::JsonReader(*body).Object("amount"));
    const std::string value = amount.String("value");
    // The character set alone would let "1.2.3" or "1-2" through; the number check below rejects
    // them because it must consume the whole text.
    FuzzCheck(!value.empty() && value.find_first_not_of("-0123456789.") == std::string::npos,
              "an amount is plain decimal text");
    float reread = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), reread,
                                              std::chars_format::fixed);
    FuzzCheck(error == std::errc() && end == value.data() + value.size(),
              "an amount reads as a number");
    // Compared without a tolerance: the decimal text must carry enough digits to give back the
    // very same value.
    FuzzCheck(reread == bundle.price, "an amount is the bundle's price");
    const platform::JsonReader metadata(platform::JsonReader(*body).Object("metadata"));
    FuzzCheck(metadata.String("bundle_id") == std::to_string(bundle.id),
              "the metadata names the bundle");
    FuzzCheck(metadata.String("billing_account_id") == std::to_string(billingAccountId),
              "the metadata names the account");
}

}  // namespace

int FuzzPaymentRecords(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Text that is no bundle list skips only this part; the payment part below starts again from
    // the raw text.
    if (const std::optional<std::vector<BundleModel>> bundles =
            JsonHelper::FromJson<BundleModel>(JsonHelper::FixJson(text))) {
        for (const BundleModel& bundle : *bundles) {
            // The account id follows the coin count so that it varies with the input. The cast
            // comes before the multiplication because 3000 coins already give 3000009000, more
            // than a signed 32-bit integer holds.
            CheckPaymentRequest(bundle, static_cast<std::int64_t>(bundle.coinCount) * 1000003);
        }
    }

    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);
    if (!parsed) {
        return 0;
    }
    const Payment payment = Payment::FromJson(*parsed);
    // The confirmation page is opened in the browser: what the answer lacks keeps the request's
    // own redirect rather than an empty one.
    const platform::JsonReader reader(*parsed);
    // Only an absent key is tested; a return_url that is present, whatever its value, is left out
    // of this check.
    if (!reader.Object("confirmation").contains("return_url")) {
        FuzzCheck(payment.confirmation.return_url == PaymentMethodData().return_url,
                  "a missing return address keeps the default");
    }
    const std::string amount = platform::Json::Dump(payment.amount.ToJson());
    const std::optional<nlohmann::json> amountJson = platform::Json::Parse(amount);
    FuzzCheck(amountJson.has_value(), "a written amount parses");
    const Amount reread = Amount::FromJson(*amountJson);
    // Compared with the payment as it was read, not with the input, since reading may already have
    // put defaults in place of unusable parts.
    FuzzCheck(reread.value == payment.amount.value && reread.currency == payment.amount.currency,
              "an amount reads back as itself");
    const std::optional<nlohmann::json> confirmationJson =
        platform::Json::Parse(platform::Json::Dump(payment.confirmation.ToJson()));
    FuzzCheck(confirmationJson.has_value(), "a written confirmation parses");
    const PaymentMethodData confirmation = PaymentMethodData::FromJson(*confirmationJson);
    FuzzCheck(confirmation.type == payment.confirmation.type &&
                  confirmation.return_url == payment.confirmation.return_url &&
                  confirmation.confirmation_url == payment.confirmation.confirmation_url,
              "a confirmation reads back as itself");
    return 0;
}
