// The balance screen in the profile tab: which bundles it offers, the balance it shows, what
// a tap on a bundle opens, and the way back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BalanceScreen.h"
#include "balance/GeneralNumberFormat.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Text.h"
#include "support/engine/LoggedErrors.h"

namespace {

using nlohmann::json;

// The markup expected directly after the balance number, with no space between them.
constexpr const char* kCoin = "<size=25><sprite index=0></size>";

// An empty weak reference yields a marker text, so a missing label fails the comparison with a
// readable message instead of being dereferenced.
std::string TextOf(const platform::Weak<platform::Text>& text) {
    return text ? text->GetText() : "<missing>";
}

// Bundles 1, 4 and 8 remain. The others have a zero or negative price or coin count, or a price
// too large to hold: 1e39 exceeds the float maximum of about 3.4e38.
TEST(MoneyUITest, OnlyBundlesWithAPositivePriceAndCoinCountAreOfferedInTheBackendsOrder) {
    BalanceScreen screen;
    screen.Open(json::array({
        BalanceScreen::Bundle(1, 99, 100),
        BalanceScreen::Bundle(2, 0, 50),
        BalanceScreen::Bundle(3, -5, 10),
        BalanceScreen::Bundle(4, 149.5, 150),
        BalanceScreen::Bundle(5, 10, 0),
        BalanceScreen::Bundle(6, 1e39, 10),  // beyond a float: no usable price
        BalanceScreen::Bundle(7, 20, -3),
        BalanceScreen::Bundle(8, 990, 1200),
    }));

    std::vector<std::string> shown;
    for (BundlePanel* panel : screen.Panels()) {
        // Panels() hands on a null pointer when a pooled object in use has no BundlePanel, so this
        // is checked before the panel is used.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetObject().Name(), "BundlePanel(Pool)");
        EXPECT_EQ(panel->GetObject().Parent(), screen.view->bundlesSection.content.Get());
        EXPECT_TRUE(panel->GetObject().ActiveInHierarchy());
        shown.push_back(TextOf(panel->coinCount) + " for " + TextOf(panel->price));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100 for 99", "150 for 149.5", "1200 for 990"}));
    for (const char* id : {"2", "3", "5", "6", "7"}) {
        // Logged searches for a part of the line, so "bundle 2" would also match bundle 20. Keep
        // the ids in this test to one digit, or the check loses its meaning.
        EXPECT_TRUE(
            screen.Logged(platform::LogLevel::Warning, std::string("was left out: bundle ") + id))
            << id;
    }
}

TEST(MoneyUITest, TheBalanceIsShownAgainOnEveryShowingWhileTheBundlesLoadOnce) {
    BalanceScreen screen;
    screen.Open(json::array({BalanceScreen::Bundle(1, 99, 100)}));
    // A reference to the view's own label handle, so each later check reads the text shown at that
    // moment.
    const platform::Weak<platform::Text>& balance = screen.view->balanceSections.balance;
    EXPECT_EQ(TextOf(balance), std::string("200") + kCoin);

    // Back to the profile, a new balance arrives, and the screen is opened again.
    screen.app.Click(screen.view->balanceHead.prevStateButton);
    screen.app.StepFrames(2);
    ASSERT_TRUE(screen.profileView->GetObject().ActiveInHierarchy());
    screen.app.ProfileHolder().profile->balance = 1234.5f;
    ProfileManagerUI::menuManager->GoToScreenOfType<MoneyState>();
    screen.Settle();
    EXPECT_EQ(TextOf(balance), std::string("1234.5") + kCoin);
    // The count covers the whole test: one request from Open and none from the second showing. The
    // single panel below shows that the entries weren't added twice.
    EXPECT_EQ(screen.Requests("GET", "/api/v1/bundles"), 1u);
    EXPECT_EQ(screen.Panels().size(), 1u);

    // A profile fetched while the screen is on display (after coming back from paying).
    screen.app.ProfileHolder().profile->balance = 1334.5f;
    // No frame is stepped before the check, so the label has to change within this call.
    MoneyUI::RefreshBalance();
    EXPECT_EQ(TextOf(balance), std::string("1334.5") + kCoin);
}

// 1234567 has seven digits and stays plain. 12345678 has eight, so it is rounded to seven and
// written with an exponent: 1.2345678 becomes 1.234568E+07. 99.99f is stored as roughly 99.989998,
// which rounds back to 99.99.
TEST(MoneyUITest, NumbersForPeopleKeepSevenSignificantDigitsWithoutTrailingZeros) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{200, "200"},         {1234.5f, "1234.5"},        {0.1f, "0.1"},    {0, "0"},
                 {1234567, "1234567"}, {12345678, "1.234568E+07"}, {99.99f, "99.99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GeneralNumberFormat::Text(c.value), c.text);
    }
}

// The refused answers are a missing or empty address, a scheme other than http or https, an
// address without a host, one with a space in it, and a body that isn't JSON. In each case nothing
// opens and no dialog appears.
TEST(MoneyUITest, ATapOpensTheConfirmationPageOnlyWhenItIsAWebAddress) {
    struct Case {
        const char* name;
        std::string answer;
        bool opens;
    };
    const std::string good = "https://pay.example/checkout?orderId=2c8f";
    json withoutConfirmation = json::parse(BalanceScreen::PaymentAnswer(good));
    withoutConfirmation.erase("confirmation");
    const Case cases[] = {
        {"an https page", BalanceScreen::PaymentAnswer(good), true},
        {"an http page", BalanceScreen::PaymentAnswer("http://127.0.0.1:8080/payments/confirm/1"),
         true},
        {"no confirmation", withoutConfirmation.dump(), false},
        {"an empty page", BalanceScreen::PaymentAnswer(""), false},
        {"a script", BalanceScreen::PaymentAnswer("javascript:alert(1)"), false},
        {"a local file", BalanceScreen::PaymentAnswer("file:///etc/passwd"), false},
        {"the return link", BalanceScreen::PaymentAnswer("vemo://main"), false},
        {"no host", BalanceScreen::PaymentAnswer("https:///etc/passwd"), false},
        {"a second word", BalanceScreen::PaymentAnswer("https://pay.example/ --new-window"), false},
        {"not a payment", "<html>oops</html>", false},
    };
    BalanceScreen screen;
    screen.Open(json::array({BalanceScreen::Bundle(3, 500, 600)}));
    // OpenedUrls() lists all addresses since the fixture was made, so the expected count is a
    // running total: the first two cases raise it to 2, and the rest must leave it there.
    std::size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.server.Script(BalanceScreen::kPaymentPath, {200, c.answer});
        screen.TapBundle(0);
        const std::vector<std::string> urls = screen.OpenedUrls();
        // An assertion, not an expectation: back() on an empty list is undefined.
        ASSERT_EQ(urls.size(), opened + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(urls.back(), json::parse(c.answer)["confirmation"]["confirmation_url"]);
            ++opened;
        }
        EXPECT_EQ(screen.app.ShownDialog(), "");
        // The fixture's clock stands still unless a test moves it, so this gives each tap a time
        // of its own.
        screen.now += std::chrono::seconds(1);
    }
    // Payments() returns a temporary list, so the last request is copied; a reference into that
    // list would dangle. Every tap was on the same bundle, so the last request stands for them
    // all. Ids and amount are expected as text, not as numbers.
    const ScriptedHttpServer::Received sent = screen.Payments().back();
    EXPECT_EQ(json::parse(sent.body)["metadata"],
              (json{{"billing_account_id", "42"}, {"bundle_id", "3"}}));
    EXPECT_EQ(json::parse(sent.body)["amount"]["value"], "500");
}

TEST(MoneyUITest, ARefusedPaymentIsLoggedWithItsCodeAndTextAndShowsAndOpensNothing) {
    BalanceScreen screen;
    screen.Open(json::array({BalanceScreen::Bundle(3, 500, 600)}));
    const std::string refusal =
        R"({"type":"error","code":"invalid_credentials","description":"Login or password is incorrect"})";
    // The expected message joins the request's name, the status and the unchanged answer body,
    // with a line break before the body.
    LoggedErrors::Expect("error request PaymentRequest: 401\n" + refusal);
    screen.server.Script(BalanceScreen::kPaymentPath, {401, refusal});
    screen.TapBundle(0);
    EXPECT_TRUE(screen.OpenedUrls().empty());
    EXPECT_EQ(screen.app.ShownDialog(), "");
    EXPECT_TRUE(screen.view->GetObject().ActiveInHierarchy());

    // The shop's credentials stay in the request's header.
    const std::string secret = std::string(BalanceScreen::kShopKey).substr(7);
    const std::string encoded = std::string(BalanceScreen::kBasicAuthorization).substr(6);
    for (const platform::LogLine& line : screen.LogLines()) {
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(encoded), std::string::npos) << line.text;
    }
}

// Coming back to a screen adds a step to the history instead of returning to the earlier one:
// after profile, balance, profile, balance, three presses show profile, balance, profile.
TEST(MoneyUITest, TheBackKeyTakesOneStepAndAnOpenDialogTakesItFirst) {
    BalanceScreen screen;
    screen.Open(json::array({BalanceScreen::Bundle(1, 99, 100)}));
    // The balance screen reached a second time: profile, balance, profile, balance.
    ProfileManagerUI::menuManager->GoToScreenOfType<ProfileState>();
    ProfileManagerUI::menuManager->GoToScreenOfType<MoneyState>();
    screen.app.StepFrames(2);
    screen.app.Modal().ErrorModalInit("Ошибка");
    screen.app.StepFrames(1);
    // Without an open dialog the first press would already leave the balance screen, and the steps
    // counted below would be off by one.
    ASSERT_NE(screen.app.ShownDialog(), "");

    screen.app.PressBack();
    screen.app.StepFrames(1);
    EXPECT_EQ(screen.app.ShownDialog(), "");
    EXPECT_TRUE(screen.view->GetObject().ActiveInHierarchy());

    // The names of both screens are joined, so two visible at once give "balanceprofile" and none
    // gives an empty string; neither can pass for a correct step.
    const auto shown = [&] {
        return std::string(screen.view->GetObject().ActiveInHierarchy() ? "balance" : "") +
               (screen.profileView->GetObject().ActiveInHierarchy() ? "profile" : "");
    };
    std::vector<std::string> steps;
    for (int press = 0; press < 3; ++press) {
        screen.app.PressBack();
        screen.app.StepFrames(1);
        steps.push_back(shown());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"profile", "balance", "profile"}));
}

}  // namespace
