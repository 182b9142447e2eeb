#include "FuzzMailAddress.h"

#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/text/MailAddress.h"
#include "platform/text/Utf8.h"

int FuzzMailAddress(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> address = platform::MailAddress::Parse(text);
    if (!address) {
        return 0;
    }
    // The address goes into request bodies and mail headers: no line break may survive, and
    // what the parser yields must itself be a bare address that yields itself.
    FuzzCheck(address->find_first_of("\r\n") == std::string::npos, "no line break in an address");
    FuzzCheck(platform::Utf8::IsValid(*address), "an address is UTF-8");
    FuzzCheck(address->find('@') != std::string::npos, "an address has an @");
    FuzzCheck(address->size() <= text.size(), "an address is never longer than its mailbox");
    const std::optional<std::string> again = platform::MailAddress::Parse(*address);
    FuzzCheck(again.has_value(), "an address parses again");
    FuzzCheck(*again == *address, "an address parses to itself");
    return 0;
}
