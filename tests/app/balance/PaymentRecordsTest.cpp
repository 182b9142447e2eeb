/*
 * Checks the payment records on their own, without a network or an app. On the way out, a default
 * request supplies the fixed parts, ForBundle adds the price and ids, and ToJson with Dump gives
 * the text to send. On the way in, Payment::FromJson reads a parsed answer into fields. The tests
 * share no state and can run in any order.
 */
#include <string>

#include <gtest/gtest.h>

#include "balance/Amount.h"
#include "balance/Payment.h"
#include "balance/PaymentRequest.h"
#include "platform/text/Json.h"

namespace {

// Shortest means the fewest digits that still read back as the same float: 99.99f is really about
// 99.989998, yet gives "99.99". The two large values rule out an exponent and rounding to six
// digits, which would turn 1234567 into 1.23457e+06.
TEST(PaymentRecordsTest, PricesAreWrittenInShortestPointForm) {
    const struct {
        float price;
        const char* text;
    } cases[] = {
        {500.0f, "500"},    {149.5f, "149.5"},       {0.0f, "0"}, {99.99f, "99.99"}, {0.1f, "0.1"},
        {1e7f, "10000000"}, {1234567.0f, "1234567"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(Amount::PriceText(testCase.price), testCase.text) << testCase.text;
    }
}

// The dumped text is compared whole, so member order, the lack of spaces and the unescaped
// Cyrillic all count. Both ids are quoted strings, and the second row uses values too large for
// signed 32-bit integers.
TEST(PaymentRecordsTest, BundleRequestCarriesAmountConfirmationAndMetadata) {
    const struct {
        float price;
        std::uint32_t bundleId;
        std::int64_t billingAccountId;
        const char* expected;
    } cases[] = {
        {500.0f, 3, 42,
         R"({"description":"Пополнение баланса","capture":true,)"
         R"("amount":{"value":"500","currency":"RUB"},)"
         R"("confirmation":{"type":"redirect","return_url":"vemo://main","confirmation_url":""},)"
         R"("metadata":{"billing_account_id":"42","bundle_id":"3"}})"},
        {149.5f, 4000000000u, 12345678901,
         R"({"description":"Пополнение баланса","capture":true,)"
         R"("amount":{"value":"149.5","currency":"RUB"},)"
         R"("confirmation":{"type":"redirect","return_url":"vemo://main","confirmation_url":""},)"
         R"("metadata":{"billing_account_id":"12345678901","bundle_id":"4000000000"}})"},
    };
    for (const auto& testCase : cases) {
        const PaymentRequest request =
            PaymentRequest::ForBundle(testCase.price, testCase.bundleId, testCase.billingAccountId);
        EXPECT_EQ(platform::Json::Dump(request.ToJson()), testCase.expected);
    }
}

// What depends on the purchase starts as empty text, not "0", until it is filled in.
TEST(PaymentRecordsTest, NewRequestHasTheFixedParts) {
    const PaymentRequest request;
    EXPECT_EQ(request.description, "Пополнение баланса");
    EXPECT_TRUE(request.capture);
    EXPECT_EQ(request.amount.currency, "RUB");
    EXPECT_EQ(request.amount.value, "");
    EXPECT_EQ(request.confirmation.type, "redirect");
    EXPECT_EQ(request.confirmation.return_url, "vemo://main");
    EXPECT_EQ(request.confirmation.confirmation_url, "");
    EXPECT_EQ(request.metadata.billing_account_id, "");
    EXPECT_EQ(request.metadata.bundle_id, "");
}

TEST(PaymentRecordsTest, PaymentAnswerYieldsTheConfirmationPage) {
    const Payment payment = Payment::FromJson(platform::Json::Parse(R"({
        "id": "2c8f7a1e-000f-5000-8000-1d2e3f4a5b6c", "status": "pending", "paid": false,
        "amount": {"value": "149.50", "currency": "RUB"},
        "confirmation": {"type": "redirect",
                         "confirmation_url": "https://pay.example/checkout?orderId=2c8f"},
        "created_at": "2024-05-01T10:00:00.000Z", "metadata": {"bundle_id": "3"}
    })")
                                                  .value());
    EXPECT_EQ(payment.id, "2c8f7a1e-000f-5000-8000-1d2e3f4a5b6c");
    EXPECT_EQ(payment.status, "pending");
    // The amount stays the text that was received: "149.50" keeps its trailing zero, where
    // PriceText would write "149.5".
    EXPECT_EQ(payment.amount.value, "149.50");
    EXPECT_EQ(payment.confirmation.confirmation_url, "https://pay.example/checkout?orderId=2c8f");

    // Absent members, even the whole confirmation object, read as empty strings and not as an
    // error, so a missing page shows as an empty confirmation_url.
    const Payment empty = Payment::FromJson(platform::Json::Parse("{}").value());
    EXPECT_EQ(empty.confirmation.confirmation_url, "");
    EXPECT_EQ(empty.id, "");
}

}  // namespace
