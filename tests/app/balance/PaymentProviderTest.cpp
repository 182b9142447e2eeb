// The payment provider's calls over real HTTP against a scripted provider: what a payment
// creation sends, the idempotence key per second, and the status read five seconds on.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "BalanceScreen.h"
#include "balance/RequestAPIyandex.h"
#include "support/ClosingHttpServer.h"
#include "support/engine/LoggedErrors.h"

namespace {

using nlohmann::json;

// Writes 1234.5 as "1 234,5": a comma before the fraction and a space between groups of three
// digits, counted from the right.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return ' '; }
    std::string do_grouping() const override { return "\3"; }
};

// A device whose numbers use a decimal comma and digit groups, for the test's lifetime.
class CommaLocale {
public:
    // The global locale is swapped inside the initializer, because the call that installs the new
    // one also returns the one to restore. The locale takes ownership of the facet, so nothing
    // here deletes it.
    CommaLocale()
        : previous(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))) {
        // Called with null, setlocale only reports the current name. It is copied into a string
        // because later setlocale calls may overwrite the buffer it points to.
        previousC = std::setlocale(LC_ALL, nullptr);
        // C formatting functions follow this locale and not the facet above. With none of the
        // three installed, they keep the point and only C++ streams see the comma.
        for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                break;  // when the system has one
            }
        }
    }
    ~CommaLocale() {
        // The C++ locale goes back first: installing a named one also sets the C locale, so the
        // saved C name has to be applied last.
        std::locale::global(previous);
        std::setlocale(LC_ALL, previousC.c_str());
    }

private:
    std::locale previous;
    std::string previousC;
};

// Each test gets its own screen, and with it a fresh app, scripted server and clock. Create starts
// the request directly, without a tap on the screen.
class PaymentProviderTest : public ::testing::Test {
protected:
    // Creates a payment and waits for its completion, which must come exactly once.
    std::optional<Payment> Create(float price, std::uint32_t bundleId) {
        int completions = 0;
        std::optional<Payment> result;
        screen.app.Start(
            RequestAPIyandex::PaymentRequest(price, bundleId, [&](std::optional<Payment> payment) {
                ++completions;
                result = std::move(payment);
            }));
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(screen.app.StepUntil([&] { return completions > 0; }));
        // Extra frames give a second completion the chance to arrive before the count is checked;
        // the wait above ends at the first.
        screen.app.StepFrames(3);
        EXPECT_EQ(completions, 1);
        return result;
    }

    BalanceScreen screen;
};

TEST_F(PaymentProviderTest, APaymentCarriesTheShopsKeyTheSumAsPointTextAndTheIdsAsStrings) {
    struct Case {
        const char* name;
        float price;
        std::uint32_t bundleId;
        std::int64_t billingAccountId;
        const char* value;
        const char* billingText;
    };
    // The last row goes past integer limits: 4000000000 does not fit a signed 32-bit integer, and
    // 98765432109 does not fit any 32-bit one, so a narrowed id would show up as different text.
    const Case cases[] = {
        {"a whole price", 500.0f, 3, 42, "500", "42"},
        {"a price with a fraction", 149.5f, 7, 42, "149.5", "42"},
        {"an eleven-digit billing account", 990.0f, 4000000000u, 98765432109, "990", "98765432109"},
    };
    // Held for the whole test, so each body is built under it. Formatting that followed the locale
    // would give "149,5" for the price or "4 000 000 000" for the bundle.
    const CommaLocale comma;
    const std::string page = "https://pay.example/checkout?orderId=2c8f";
    screen.server.Script(BalanceScreen::kPaymentPath, {200, BalanceScreen::PaymentAnswer(page)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account is not an argument of the request, which takes it from the profile, so it
        // has to be set before Create.
        screen.app.ProfileHolder().profile->billingAccountId = c.billingAccountId;
        const std::optional<Payment> payment = Create(c.price, c.bundleId);
        ASSERT_TRUE(payment.has_value());
        EXPECT_EQ(payment->confirmation.confirmation_url, page);

        const ScriptedHttpServer::Received sent = screen.server.Last();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.path, "/api/v3/payments");
        EXPECT_EQ(sent.Header("Authorization"), BalanceScreen::kBasicAuthorization);
        EXPECT_EQ(sent.Header("Content-Type"), "application/json");
        // The same key is expected in all three cases, so price, bundle and billing account have
        // no part in it.
        EXPECT_EQ(sent.Header("Idempotence-Key"), "2024-05-01T10:00:00Z15");
        const json body = json::parse(sent.body);
        const json expected = {
            {"description", "Пополнение баланса"},
            {"capture", true},
            {"amount", {{"value", c.value}, {"currency", "RUB"}}},
            {"confirmation",
             {{"type", "redirect"}, {"return_url", "vemo://main"}, {"confirmation_url", ""}}},
            {"metadata",
             {{"billing_account_id", c.billingText}, {"bundle_id", std::to_string(c.bundleId)}}},
        };
        // Parsed objects are compared, so member order is free, but a missing or additional member
        // fails.
        EXPECT_EQ(body, expected);
        // The sum goes out as text, never as a JSON number a locale could have written.
        EXPECT_NE(sent.body.find("\"value\":\"" + std::string(c.value) + "\""), std::string::npos)
            << sent.body;
    }
}

TEST_F(PaymentProviderTest, TapsWithinOneSecondShareTheIdempotenceKey) {
    screen.Open(json::array({BalanceScreen::Bundle(3, 500, 600)}));
    screen.server.Script(BalanceScreen::kPaymentPath,
                         {200, BalanceScreen::PaymentAnswer("https://pay.example/1")});
    // The taps fall at 0.100, 0.999 and 1.000 seconds past 10:00:00. The second is the last
    // millisecond of the first tap's second, and the third opens the next one.
    screen.now += std::chrono::milliseconds(100);
    screen.TapBundle(0);
    screen.now += std::chrono::milliseconds(899);
    screen.TapBundle(0);
    screen.now += std::chrono::milliseconds(1);
    screen.TapBundle(0);

    const auto sent = screen.Payments();
    // All three taps reach the provider: nothing is held back on the device, and only the key ties
    // the first two together. The assertion also guards the indexing below.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Header("Idempotence-Key"), "2024-05-01T10:00:00Z15");
    EXPECT_EQ(sent[1].Header("Idempotence-Key"), "2024-05-01T10:00:00Z15");
    EXPECT_EQ(sent[2].Header("Idempotence-Key"), "2024-05-01T10:00:01Z15");
    // A repeated key goes with an identical body.
    EXPECT_EQ(sent[0].body, sent[1].body);
}

TEST_F(PaymentProviderTest, AStatusIsReadFiveSecondsAfterItWasAskedFor) {
    json answer = json::parse(BalanceScreen::PaymentAnswer("https://pay.example/1"));
    answer["status"] = "succeeded";
    const std::string id = "2c8f7a1e-000f-5000-8000-1d2e3f4a5b6c";
    screen.server.Script(std::string(BalanceScreen::kPaymentPath) + "/" + id, {200, answer.dump()});
    std::optional<Payment> read;
    screen.app.Start(RequestAPIyandex::CheckStatus(
        id, [&](std::optional<Payment> payment) { read = std::move(payment); }));

    // The delay runs on stepped frames, not real time. At a sixtieth of a second each, five
    // seconds is frame 300, so the loop stops ten frames short.
    for (int frame = 0; frame < 290; ++frame) {  // 4.83 s of the simulated clock
        screen.app.StepFrames(1);
    }
    // Time for a request to have arrived, had one gone out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(screen.Payments().empty());

    // Steps through the rest of the delay and then the exchange itself.
    ASSERT_TRUE(screen.app.StepUntil([&] { return read.has_value(); }));
    EXPECT_EQ(read->status, "succeeded");
    const ScriptedHttpServer::Received sent = screen.server.Last();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/api/v3/payments/" + id);
    EXPECT_EQ(sent.Header("Authorization"), BalanceScreen::kBasicAuthorization);
    EXPECT_EQ(sent.Header("Content-Type"), "application/json");
}

// A provider that creates the payment and hangs up on a kept-alive connection before it
// answers receives the creation once: the HTTP client does not send it again on its own.
TEST(PaymentCreationTest, AProviderThatHangsUpReceivesTheCreationOnce) {
    LoggedErrors::Expect("error request PaymentRequest: 0");
    ClosingHttpServer provider;
    AppTestHarness app;
    // The provider is constructed before this, as its address goes into the configuration, and the
    // configuration is in place before the first request.
    Config::SetInstance(Config::FromJson(
        json{{"devBuild", true}, {"yandexTestKey", "1:x"}, {"paymentApiUrl", provider.BaseUrl()}}
            .dump()));
    app.SetProfileId(15);
    // A first exchange leaves a kept-alive connection behind for the creation.
    bool warmed = false;
    // The flag is set whatever the answer was, since only the used connection matters. Without it
    // the creation would open a new connection, and a resend after a reused one closes would go
    // untested.
    app.Start(RequestAPIyandex::CheckStatus("p1", [&](auto) { warmed = true; }));
    ASSERT_TRUE(app.StepUntil([&] { return warmed; }));

    bool done = false;
    std::optional<Payment> created;
    // Completion has its own flag because the expected result is an empty optional, which looks
    // the same as no result yet.
    app.Start(RequestAPIyandex::PaymentRequest(500.0f, 3, [&](std::optional<Payment> payment) {
        created = std::move(payment);
        done = true;
    }));
    ASSERT_TRUE(app.StepUntil([&] { return done; }));
    EXPECT_FALSE(created.has_value());
    int sent = 0;
    // The list also holds the warm-up's status request, so only creation lines are counted; a
    // resend would make it 2.
    for (const std::string& line : provider.Requests()) {
        sent += line == "POST /api/v3/payments" ? 1 : 0;
    }
    EXPECT_EQ(sent, 1);
}

}  // namespace
