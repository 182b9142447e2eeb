/*
 * Plays the shop's side of a payment and then the payer's. A payment is created through the API
 * with the shop's credentials and an idempotence key, and is paid or cancelled through the
 * confirmation page or the admin paths. The user's profile then shows whether the balance changed.
 * New users start at 200, which the expected balances include. The last test loads the shop
 * credentials directly, without a server.
 */
#include <sodium.h>

#include <fstream>

#include "ServerFixture.h"
#include "ShopCredentials.h"

namespace {

std::string Base64(const std::string& text) {
    // The length macro includes the closing zero byte: three bytes of text need 4 + 1 = 5. That
    // zero is what lets the buffer be returned as a C string.
    std::vector<char> out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    return out.data();
}

class PaymentsTest : public ServerFixture {
protected:
    // Reads the credentials from the server's own data folder, so the test needs no fixed secret.
    // The line is encoded as it stands, and getline drops the line break, which would otherwise
    // become part of the secret.
    std::string ShopAuthorization() {
        std::ifstream in(dataDir / "shop-credentials");
        std::string text;
        std::getline(in, text);
        return "Basic " + Base64(text);
    }
    httplib::Result CreatePayment(const std::string& key, const Json& body,
                                  const std::string& auth) {
        httplib::Headers headers = {{"Authorization", auth}};
        // An empty key means that the header is left out, not sent empty.
        if (!key.empty()) {
            headers.emplace("Idempotence-Key", key);
        }
        return Client().Post("/api/v3/payments", headers, JsonText::Dump(body), "application/json");
    }
    // The amount is passed as text and goes out exactly as written. confirmation_url is sent
    // empty; the server's answer carries the real one.
    static Json Request(std::int64_t billingAccountId, const std::string& bundleId,
                        const std::string& value) {
        return {
            {"description", "Пополнение баланса"},
            {"capture", true},
            {"amount", {{"value", value}, {"currency", "RUB"}}},
            {"confirmation",
             {{"type", "redirect"}, {"return_url", "vemo://main"}, {"confirmation_url", ""}}},
            {"metadata",
             {{"billing_account_id", std::to_string(billingAccountId)}, {"bundle_id", bundleId}}}};
    }
};

TEST_F(PaymentsTest, ConfirmedPaymentCreditsTheBundleOnce) {
    std::string token = SignInByPhone("+79164440001");
    Json profile = Profile(token);
    Json body = Request(profile["billingAccountId"], "2", "449");

    // The same key is built again for the two later requests; only the body tells the repeat from
    // the conflict.
    auto created =
        CreatePayment("2024-05-01T10:00:00" + std::to_string(profile["id"].get<std::int64_t>()),
                      body, ShopAuthorization());
    ASSERT_EQ(created->status, 200) << created->body;
    Json payment = Body(created);
    EXPECT_EQ(payment["status"], "pending");
    // The amount comes back as it was sent, "449", with no decimals added.
    EXPECT_EQ(payment["amount"], Json({{"value", "449"}, {"currency", "RUB"}}));
    std::string id = payment["id"];
    EXPECT_EQ(payment["confirmation"]["confirmation_url"], baseUrl + "/payments/confirm/" + id);
    EXPECT_EQ(payment["confirmation"]["return_url"], "vemo://main");

    auto repeated =
        CreatePayment("2024-05-01T10:00:00" + std::to_string(profile["id"].get<std::int64_t>()),
                      body, ShopAuthorization());
    EXPECT_EQ(Body(repeated)["id"], id) << "same key and body: the same payment";
    // The key is known but the body differs, so the request is refused rather than answered with
    // the first payment or turned into a second one.
    auto conflicting =
        CreatePayment("2024-05-01T10:00:00" + std::to_string(profile["id"].get<std::int64_t>()),
                      Request(profile["billingAccountId"], "1", "99"), ShopAuthorization());
    EXPECT_EQ(conflicting->status, 400);
    EXPECT_EQ(Body(Get("/__admin/payments"))["payments"].size(), 1u);

    auto page = Client().Get(("/payments/confirm/" + id).c_str());
    ASSERT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Оплатить"), std::string::npos);
    EXPECT_NE(page->body.find("Отменить"), std::string::npos);
    EXPECT_NE(page->body.find("action=\"/payments/confirm/" + id + "/pay\""), std::string::npos);

    EXPECT_EQ(Client().Post(("/payments/confirm/" + id + "/pay").c_str())->status, 200);
    // 200 at the start plus 500 from bundle 2, although the price was 449: the bundle sets the
    // credit, not the amount paid.
    EXPECT_EQ(Profile(token)["balance"], 700.0);
    // Paying again is answered as a success, so a repeated click shows no error, but the balance
    // must not move.
    EXPECT_EQ(Client().Post(("/payments/confirm/" + id + "/pay").c_str())->status, 200);
    EXPECT_EQ(Profile(token)["balance"], 700.0) << "credited once";
    // A paid payment is final, and cancelling it is a conflict.
    EXPECT_EQ(Client().Post(("/payments/confirm/" + id + "/cancel").c_str())->status, 409);

    auto read = Client().Get(("/api/v3/payments/" + id).c_str(),
                             httplib::Headers{{"Authorization", ShopAuthorization()}});
    EXPECT_EQ(Body(read)["status"], "succeeded");
}

TEST_F(PaymentsTest, CancelledPaymentCreditsNothing) {
    std::string token = SignInByPhone("+79164440002");
    Json profile = Profile(token);
    // The price has a single decimal here, and the server must accept that form for bundle 4.
    Json payment = Body(CreatePayment("k1", Request(profile["billingAccountId"], "4", "149.5"),
                                      ShopAuthorization()));
    ASSERT_EQ(payment["status"], "pending");
    auto cancelled =
        Send("POST", "/__admin/payments/" + payment["id"].get<std::string>() + "/cancel", nullptr);
    EXPECT_EQ(Body(cancelled)["status"], "canceled");
    // Cancelling is final as well: a later confirmation is refused and credits nothing.
    EXPECT_EQ(
        Send("POST", "/__admin/payments/" + payment["id"].get<std::string>() + "/confirm", nullptr)
            ->status,
        409);
    EXPECT_EQ(Profile(token)["balance"], 200.0);
}

TEST_F(PaymentsTest, Refusals) {
    std::string token = SignInByPhone("+79164440003");
    std::int64_t account = Profile(token)["billingAccountId"];
    std::string good = ShopAuthorization();
    struct Case {
        const char* name;
        std::string key;
        Json body;
        std::string auth;
        int status;
    };
    // Each case departs from a valid request in one respect, so the status can be put down to that
    // alone. The keys differ to keep idempotence out of the result.
    const std::vector<Case> cases = {
        {"wrong secret", "a", Request(account, "1", "99"), "Basic " + Base64("123456:wrong"), 401},
        {"no authorization", "b", Request(account, "1", "99"), "", 401},
        {"no idempotence key", "", Request(account, "1", "99"), good, 400},
        {"unknown bundle", "c", Request(account, "77", "99"), good, 400},
        {"price differs", "d", Request(account, "3", "1"), good, 400},
        {"unknown account", "e", Request(12345678901, "1", "99"), good, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = CreatePayment(c.key, c.body, c.auth);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // The provider's own error body, which the application logs.
        Json error = Body(result);
        EXPECT_EQ(error["type"], "error");
        for (const char* key : {"id", "code", "description"}) {
            EXPECT_TRUE(error[key].is_string()) << key;
        }
    }
    // A refused request leaves its key usable: sent again, it gets the same refusal. `parameter`
    // names the offending field by its path in the body.
    EXPECT_EQ(Body(CreatePayment("d", Request(account, "3", "1"), good))["parameter"],
              "amount.value");
    EXPECT_EQ(Body(CreatePayment("c", Request(account, "77", "99"), good))["parameter"],
              "metadata.bundle_id");
    EXPECT_TRUE(Body(Get("/__admin/payments"))["payments"].empty()) << "nothing was created";
    EXPECT_EQ(
        Client().Get("/api/v3/payments/nothing", httplib::Headers{{"Authorization", good}})->status,
        404);
}

TEST_F(PaymentsTest, TheWayBackAfterPayingIsThePaymentsReturnUrl) {
    std::string token = SignInByPhone("+79164440004");
    Json profile = Profile(token);
    // The ampersand is the point of this address: it must be escaped inside the page's link but
    // stay as it is in the Refresh header.
    const std::string returnUrl = "https://shop.example/back?from=pay&id=1";
    Json request = Request(profile["billingAccountId"], "1", "99");
    request["confirmation"]["return_url"] = returnUrl;
    std::string id = Body(CreatePayment("k2", request, ShopAuthorization()))["id"];
    ASSERT_FALSE(id.empty());

    const std::string link = "href=\"https://shop.example/back?from=pay&amp;id=1\"";
    auto paid = Client().Post(("/payments/confirm/" + id + "/pay").c_str());
    ASSERT_EQ(paid->status, 200);
    EXPECT_NE(paid->body.find(link), std::string::npos) << paid->body;
    EXPECT_EQ(paid->get_header_value("Refresh"), "2; url=" + returnUrl);
    // Once the payment is settled, both the confirmation page and a late cancel must still offer
    // the way back.
    for (const std::string& page :
         {"/payments/confirm/" + id, "/payments/confirm/" + id + "/cancel"}) {
        // Cancelling is a POST, whereas the confirmation page is read with GET.
        auto again = page.find("/cancel") == std::string::npos ? Client().Get(page.c_str())
                                                               : Client().Post(page.c_str());
        EXPECT_NE(again->body.find(link), std::string::npos) << page;
    }
    // 200 + 100 from bundle 1; the late cancel took nothing away.
    EXPECT_EQ(Profile(token)["balance"], 300.0);

    // The same request sent again, spaced differently, is the same payment: nothing more to pay.
    httplib::Headers headers = {{"Authorization", ShopAuthorization()}, {"Idempotence-Key", "k2"}};
    // dump(2) indents the JSON, so the bytes differ from the first request though the content is
    // equal. Comparing raw text would wrongly see a conflict.
    auto repeated = Client().Post("/api/v3/payments", headers, request.dump(2), "application/json");
    ASSERT_EQ(repeated->status, 200);
    EXPECT_EQ(Body(repeated)["id"], id);
    EXPECT_EQ(Body(repeated)["status"], "succeeded");
    EXPECT_EQ(Body(Get("/__admin/payments"))["payments"].size(), 1u);
}

TEST(ShopCredentials, AreGeneratedPrivateAndReused) {
    char pattern[] = "/tmp/medlearn-shop-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    // The first load finds an empty folder and generates the pair; the second must read back what
    // the first one stored.
    auto first = ShopCredentials::Load({}, dir);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->shopId.size(), 6u);
    EXPECT_EQ(first->secretKey.size(), 48u);
    auto permissions = std::filesystem::status(dir / "shop-credentials").permissions();
    // Masking with perms::all leaves only the read, write and execute bits, which must come to
    // 0600.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto second = ShopCredentials::Load({}, dir);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->secretKey, first->secretKey);
    std::filesystem::remove_all(dir);
}

}  // namespace
