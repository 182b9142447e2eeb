#include "auth/EmailCheck.h"

#include <optional>

#include "platform/text/MailAddress.h"
#include "platform/text/Utf8.h"

bool EmailCheck::IsValidEmail(const std::string& email) {
    // Characters as the user sees them, not bytes.
    if (platform::Utf8::Length(email) <= 3) {
        return false;
    }
    const std::optional<std::string> address = platform::MailAddress::Parse(email);
    return address.has_value() && *address == email;
}
