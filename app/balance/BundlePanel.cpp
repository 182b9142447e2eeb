/*
 * Takes one bundle card from filling to payment: Init keeps the bundle and binds the tap, TopUp
 * starts the payment, and OpenConfirmation receives the answer and opens its page if IsWebAddress
 * accepts it. BundlesSection applies IsOffered before a bundle gets a card.
 */
#include "balance/BundlePanel.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "balance/GeneralNumberFormat.h"
#include "balance/RequestAPIyandex.h"
#include "platform/core/Log.h"
#include "platform/media/Browser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast is needed because std::tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// An http or https address with a host, and nothing in it that a shell or a browser's
// command line could read as a second word or a second line.
bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() == rest || url[rest] == '/' || url.size() > 2048) {
        return false;
    }
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool BundlePanel::IsOffered(const BundleModel& bundle) {
    // An infinite price would pass the comparison with zero, hence the separate finite test.
    return std::isfinite(bundle.price) && bundle.price > 0 && bundle.coinCount > 0;
}

void BundlePanel::Init(const BundleModel& bundle) {
    // A copy, because TopUp reads the price and id at the tap, long after the caller's list may be
    // gone.
    model = bundle;
    if (platform::Text* text = coinCount.Get()) {
        text->SetText(std::to_string(bundle.coinCount));
    }
    if (platform::Text* text = price.Get()) {
        text->SetText(GeneralNumberFormat::Text(bundle.price));
    }
    Bind(button, *this, &BundlePanel::TopUp);
}

void BundlePanel::TopUp() {
    // OpenConfirmation is static, so the callback holds no pointer to this panel.
    StartTask(RequestAPIyandex::PaymentRequest(model.price, model.id, OpenConfirmation));
}

void BundlePanel::OpenConfirmation(const std::optional<Payment>& payment) {
    if (!payment) {
        return;
    }
    const std::string& url = payment->confirmation.confirmation_url;
    if (url.empty()) {
        platform::Log::Warning("The payment came without a confirmation page; nothing opened");
        return;
    }
    if (!IsWebAddress(url)) {
        platform::Log::Warning(
            "The payment's confirmation page is not an http(s) address; nothing opened");
        return;
    }
    platform::Browser::Open(url);
}
