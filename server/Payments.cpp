/*
 * Plays the payment provider: shop calls create and read payments as JSON, and HTML pages let the
 * customer pay or cancel. A payment is a table row that starts as pending and moves at most once,
 * to succeeded or canceled. Create checks the request and inserts the row; Decide and AdminDecide
 * both go through Settle, which changes the status and credits the coins. ToJson rebuilds a
 * payment from its row, so answers show what is stored. The methods share one Database, so calls
 * need the server's lock.
 */
#include "Payments.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "Crypto.h"
#include "TimeText.h"

namespace {

// Escapes text for element content and for quoted attributes, hence both quote characters. It
// makes one pass over the input, so an ampersand it has written itself is not escaped again.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string NewPaymentId() {
    // Cut as 8-4-4-4-12, the usual UUID layout, which uses up 32 hex digits.
    std::string hex = Crypto::RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

// A price written as decimal text with a point: "500", "149.5".
std::optional<double> ParseAmount(const std::string& text) {
    // The checks leave only digits with at most one inner point, so strtod takes in the whole
    // text: "1e5", "-5", ".5" and "500." give no value. strtod follows the C locale, so the
    // process must stay in one whose decimal mark is a point.
    if (text.empty() || text.size() > 16) {
        return std::nullopt;
    }
    int dots = 0;
    for (char c : text) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    if (dots > 1 || text.front() == '.' || text.back() == '.') {
        return std::nullopt;
    }
    return std::strtod(text.c_str(), nullptr);
}

// Lets an id arrive as "12" or as 12; both come out as the text "12".
std::optional<std::string> TextOrNumber(const Json& object, const char* key) {
    if (auto text = JsonText::String(object, key)) {
        return text;
    }
    if (auto number = JsonText::Int64(object, key)) {
        return std::to_string(*number);
    }
    return std::nullopt;
}

// Title and content go in as they are, so text that comes from a request must pass through
// HtmlEscape first.
std::string Page(const std::string& title, const std::string& content) {
    return "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           title +
           "</title><style>"
           "body{font-family:'Noto Sans',sans-serif;background:#f5f8ff;color:#6f7583;"
           "margin:0;padding:24px}"
           ".card{max-width:360px;margin:40px auto;background:#fff;border-radius:16px;"
           "padding:24px;box-shadow:0 4px 16px rgba(2,97,125,.12)}"
           "h1{color:#02617d;font-size:22px}.sum{font-size:28px;color:#02617d}"
           "button{width:100%;padding:14px;margin-top:12px;border:0;border-radius:12px;"
           "font-size:18px;cursor:pointer}"
           ".pay{background:#45b7fa;color:#fff}.cancel{background:#eef1f7;color:#6f7583}"
           "a{color:#45b7fa}</style></head><body><div class=\"card\">" +
           content + "</div></body></html>\n";
}

std::string ReturnLink(const Json& payment) {
    return "<p><a href=\"" + HtmlEscape(payment["confirmation"]["return_url"].get<std::string>()) +
           "\">Вернуться в приложение</a></p>";
}

}  // namespace

Payments::Payments(Database& db, Profiles& profiles, ShopCredentials credentials)
    : db(db), profiles(profiles), credentials(std::move(credentials)) {}

Reply Payments::ProviderError(int status, const std::string& code, const std::string& description,
                              const std::string& parameter) {
    Json body = Json::object();
    body["type"] = "error";
    body["id"] = NewPaymentId();
    body["code"] = code;
    body["description"] = description;
    if (!parameter.empty()) {
        body["parameter"] = parameter;
    }
    return Reply::WithJson(body, status);
}

// Gives nullopt for an unknown id. Column numbers follow the order of the SELECT list, so a column
// added in the middle shifts the ones after it.
std::optional<Json> Payments::ToJson(const std::string& id, const std::string& baseUrl) {
    Statement query = db.Prepare(
        "SELECT id, status, amount_value, currency, description, return_url, "
        "billing_account_id, bundle_id, created_at FROM payments WHERE id = ?");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    Json payment = Json::object();
    payment["id"] = query.Text(0);
    std::string status = query.Text(1);
    payment["status"] = status;
    payment["paid"] = status == "succeeded";
    payment["amount"] = {{"value", query.Text(2)}, {"currency", query.Text(3)}};
    payment["description"] = query.Text(4);
    payment["confirmation"] = {
        {"type", "redirect"},
        {"return_url", query.Text(5)},
        {"confirmation_url", baseUrl + "/payments/confirm/" + query.Text(0)}};
    payment["created_at"] = query.Text(8);
    payment["test"] = true;
    payment["metadata"] = {{"billing_account_id", query.Text(6)}, {"bundle_id", query.Text(7)}};
    return payment;
}

Reply Payments::Create(const Call& call) {
    if (!credentials.Accepts(call.request.get_header_value("Authorization"))) {
        return ProviderError(401, "invalid_credentials",
                             "Login or password is incorrect; use the shop id and secret key");
    }
    std::string key = call.request.get_header_value("Idempotence-Key");
    if (key.empty() || key.size() > 64) {
        return ProviderError(400, "invalid_request",
                             "Idempotence-Key header is required (at most 64 characters)",
                             "Idempotence-Key");
    }
    // The same request written with other spacing or key order is still the same request.
    auto parsed = JsonText::Parse(call.request.body);
    std::string digest = Crypto::DigestHex(parsed ? JsonText::Dump(*parsed) : call.request.body);
    Statement earlier =
        db.Prepare("SELECT id, request_digest FROM payments WHERE idempotence_key = ?");
    earlier.Bind(key);
    // The lookup comes before the validation, so a repeat gets the stored payment, with its
    // present status, even if the bundle has since been withdrawn. Refused requests store nothing,
    // so their key can be sent again with a corrected body.
    if (earlier.Step()) {
        if (earlier.Text(1) != digest) {
            return ProviderError(400, "invalid_request",
                                 "Idempotence key duplicated with another request",
                                 "Idempotence-Key");
        }
        return Reply::WithJson(ToJson(earlier.Text(0), call.baseUrl).value_or(Json::object()));
    }

    const std::optional<Json>& body = parsed;
    if (!body || !body->is_object()) {
        return ProviderError(400, "invalid_request", "The body must be a payment request");
    }
    // value() throws on anything but an object, hence the check above. If a member is itself no
    // object, the JsonText readers find no fields in it and the checks below refuse the request.
    const Json amount = body->value("amount", Json::object());
    const Json confirmation = body->value("confirmation", Json::object());
    const Json metadata = body->value("metadata", Json::object());
    auto value = JsonText::String(amount, "value");
    auto price = value ? ParseAmount(*value) : std::nullopt;
    if (!price || *price <= 0) {
        return ProviderError(400, "invalid_request", "amount.value must be a positive sum",
                             "amount.value");
    }
    std::string currency = JsonText::String(amount, "currency").value_or("");
    if (currency != "RUB") {
        return ProviderError(400, "invalid_request", "Only RUB is accepted", "amount.currency");
    }
    if (JsonText::String(confirmation, "type").value_or("") != "redirect") {
        return ProviderError(400, "invalid_request", "confirmation.type must be redirect",
                             "confirmation.type");
    }
    std::string returnUrl = JsonText::String(confirmation, "return_url").value_or("");
    auto colon = returnUrl.find(':');
    std::string scheme = colon == std::string::npos ? "" : returnUrl.substr(0, colon);
    // Decide later puts this URL into a Refresh header, where a line break would end the header,
    // so control characters are looked for. The cast matters: where char is signed, UTF-8 bytes
    // above 0x7F are negative and would count as below 0x20.
    bool control = false;
    for (char c : returnUrl) {
        control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    }
    if (returnUrl.empty() || returnUrl.size() > 2048 || scheme.empty() || control ||
        scheme == "javascript" || scheme == "data") {
        return ProviderError(400, "invalid_request", "confirmation.return_url is not acceptable",
                             "confirmation.return_url");
    }
    auto billingAccount = TextOrNumber(metadata, "billing_account_id");
    auto billingId = billingAccount ? JsonText::ParseInt64(*billingAccount) : std::nullopt;
    if (!billingId || !profiles.FindByBillingAccount(*billingId)) {
        return ProviderError(400, "invalid_request", "Unknown metadata.billing_account_id",
                             "metadata.billing_account_id");
    }
    auto bundleText = TextOrNumber(metadata, "bundle_id");
    auto bundleId = bundleText ? JsonText::ParseInt64(*bundleText) : std::nullopt;
    Statement bundle = db.Prepare("SELECT price FROM bundles WHERE id = ? AND available = 1");
    if (bundleId) {
        bundle.Bind(*bundleId);
    }
    // The order matters: Step runs only once an id is bound, and after it the statement rests on
    // the bundle's row for the price check below.
    if (!bundleId || !bundle.Step()) {
        return ProviderError(400, "invalid_request", "Unknown metadata.bundle_id",
                             "metadata.bundle_id");
    }
    // Doubles are compared with a margin below one hundredth: for a price of 149.5, "149.50"
    // passes, while "149.51" differs by 0.01 and is refused.
    if (std::fabs(bundle.Real(0) - *price) > 0.005) {
        return ProviderError(400, "invalid_request", "amount.value differs from the bundle price",
                             "amount.value");
    }
    std::string id = NewPaymentId();
    // seq becomes the number of rows plus one, so with three payments stored the next gets 4, and
    // AdminList sorts by it. This keeps the order as long as single rows are not deleted.
    Statement count = db.Prepare("SELECT COUNT(*) FROM payments");
    count.Step();
    db.Prepare(
          "INSERT INTO payments(id, idempotence_key, request_digest, status, amount_value, "
          "currency, description, return_url, billing_account_id, bundle_id, created_at, "
          "seq) VALUES(?, ?, ?, 'pending', ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(id, key, digest, *value, currency,
              JsonText::String(*body, "description").value_or(""), returnUrl,
              std::to_string(*billingId), std::to_string(*bundleId), TimeText::NowIso(),
              count.Int(0) + 1)
        .Run();
    std::cerr << "payments: " << id << " pending, " << *value << " " << currency << std::endl;
    return Reply::WithJson(ToJson(id, call.baseUrl).value_or(Json::object()));
}

Reply Payments::Get(const Call& call, const std::string& id) {
    if (!credentials.Accepts(call.request.get_header_value("Authorization"))) {
        return ProviderError(401, "invalid_credentials", "Login or password is incorrect");
    }
    auto payment = ToJson(id, call.baseUrl);
    if (!payment) {
        return ProviderError(404, "not_found", "Payment not found");
    }
    return Reply::WithJson(*payment);
}

// Moves a pending payment to its final status and returns the status it then has; nullopt means no
// such payment. A payment already settled keeps its status and has that returned, so callers
// compare it with `pay` to learn whether their choice took effect. The credit lies behind the
// pending check, so a repeated call does not add the coins twice.
std::optional<std::string> Payments::Settle(const std::string& id, bool pay) {
    Statement query =
        db.Prepare("SELECT status, billing_account_id, bundle_id FROM payments WHERE id = ?");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    std::string status = query.Text(0);
    if (status != "pending") {
        return status;
    }
    std::string next = pay ? "succeeded" : "canceled";
    // One transaction holds the status change and the credit, so that a stop in between does not
    // leave a paid payment without its coins.
    db.Exec("BEGIN");
    db.Prepare("UPDATE payments SET status = ? WHERE id = ? AND status = 'pending'")
        .Bind(next, id)
        .Run();
    if (pay) {
        // Read by id alone, without the `available` condition used in Create: a bundle withdrawn
        // after the payment was made still gives its coins, in the count it has now.
        Statement bundle = db.Prepare("SELECT coin_count FROM bundles WHERE id = ?");
        bundle.Bind(JsonText::ParseInt64(query.Text(2)).value_or(-1));
        auto profileId =
            profiles.FindByBillingAccount(JsonText::ParseInt64(query.Text(1)).value_or(-1));
        if (bundle.Step() && profileId) {
            profiles.Credit(*profileId, static_cast<double>(bundle.Int(0)));
        }
    }
    db.Exec("COMMIT");
    std::cerr << "payments: " << id << " " << next << std::endl;
    return next;
}

// Shows the page and changes nothing itself: the two buttons post to the pay and cancel paths
// below the payment's own confirmation path. A settled payment gets its outcome and the way back,
// without buttons.
Reply Payments::ConfirmationPage(const Call& call, const std::string& id) {
    auto payment = ToJson(id, call.baseUrl);
    if (!payment) {
        return Reply::WithHtml(Page("Платёж не найден", "<h1>Платёж не найден</h1>"), 404);
    }
    std::string sum = HtmlEscape((*payment)["amount"]["value"].get<std::string>()) + " ₽";
    std::string description = HtmlEscape((*payment)["description"].get<std::string>());
    std::string status = (*payment)["status"].get<std::string>();
    if (status != "pending") {
        std::string text = status == "succeeded" ? "Платёж уже оплачен" : "Платёж отменён";
        return Reply::WithHtml(Page(
            text, "<h1>" + text + "</h1><p class=\"sum\">" + sum + "</p>" + ReturnLink(*payment)));
    }
    std::string action = "/payments/confirm/" + HtmlEscape(id);
    return Reply::WithHtml(
        Page("Подтверждение оплаты",
             "<h1>Подтверждение оплаты</h1><p>" + description + "</p><p class=\"sum\">" + sum +
                 "</p><p>Тестовый магазин: деньги не списываются.</p>"
                 "<form method=\"post\" action=\"" +
                 action +
                 "/pay\"><button class=\"pay\" type=\"submit\">Оплатить</button></form>"
                 "<form method=\"post\" action=\"" +
                 action +
                 "/cancel\"><button class=\"cancel\" type=\"submit\">Отменить</button></form>"));
}

Reply Payments::Decide(const Call& call, const std::string& id, bool pay) {
    auto status = Settle(id, pay);
    if (!status) {
        return Reply::WithHtml(Page("Платёж не найден", "<h1>Платёж не найден</h1>"), 404);
    }
    // Settle has just found the row, so ToJson finds it too while the lock is held; that is why
    // `payment` is used unchecked.
    auto payment = ToJson(id, call.baseUrl);
    bool paid = *status == "succeeded";
    // Paying a canceled payment gives pay true and paid false, so the answer is 409. Paying twice
    // gives true and true: the success page appears again, and Settle has added nothing.
    if (pay != paid) {
        std::string text = paid ? "Платёж уже оплачен" : "Платёж уже отменён";
        return Reply::WithHtml(Page(text, "<h1>" + text + "</h1>" + ReturnLink(*payment)), 409);
    }
    std::string text = paid ? "Оплата прошла успешно" : "Оплата отменена";
    // The way back is the payment's own return_url, as the shop asked for it.
    Reply reply = Reply::WithHtml(Page(text, "<h1>" + text + "</h1>" + ReturnLink(*payment)));
    // Sends the browser on after 2 seconds; the link in the page serves browsers that ignore the
    // header. The URL is not HTML-escaped because this is a header, not page text.
    reply.headers.emplace_back(
        "Refresh", "2; url=" + (*payment)["confirmation"]["return_url"].get<std::string>());
    return reply;
}

Reply Payments::AdminList(const Call& call) {
    Statement query = db.Prepare("SELECT id FROM payments ORDER BY seq");
    Json list = Json::array();
    while (query.Step()) {
        // ToJson runs a statement of its own, so the outer walk keeps its place.
        if (auto payment = ToJson(query.Text(0), call.baseUrl)) {
            list.push_back(*payment);
        }
    }
    Json answer = Json::object();
    answer["payments"] = list;
    return Reply::WithJson(answer);
}

Reply Payments::AdminDecide(const Call& call, const std::string& id, bool pay) {
    auto status = Settle(id, pay);
    if (!status) {
        return ProviderError(404, "not_found", "Payment not found");
    }
    // The same rule as in Decide: cancelling a succeeded payment answers 409, while cancelling a
    // canceled one gives the payment again.
    if ((*status == "succeeded") != pay) {
        return ProviderError(409, "invalid_status", "The payment is already " + *status);
    }
    return Reply::WithJson(ToJson(id, call.baseUrl).value_or(Json::object()));
}
