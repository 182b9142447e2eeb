/*
 * Loads the shop's id and secret from a text file and checks Authorization headers against them.
 * Load makes the default file when it is absent, then reads it back through the same path as an
 * existing one, so FromText judges both.
 */
#include "ShopCredentials.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "Crypto.h"

std::optional<ShopCredentials> ShopCredentials::FromText(const std::string& text) {
    // Only the first line counts, so a newline left by an editor does not become part of the
    // secret.
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    auto colon = line.find(':');
    // Both halves must be non-empty. The split is at the first colon, so "12:a:b" gives the id
    // "12" and the secret "a:b".
    if (colon == std::string::npos || colon == 0 || colon + 1 >= line.size()) {
        return std::nullopt;
    }
    return ShopCredentials{line.substr(0, colon), line.substr(colon + 1)};
}

std::optional<ShopCredentials> ShopCredentials::Load(const std::filesystem::path& file,
                                                     const std::filesystem::path& dataDir) {
    std::filesystem::path path = file.empty() ? dataDir / "shop-credentials" : file;
    // Only the default file is ever created; a file named by the caller must exist, or the read
    // below fails.
    if (file.empty() && !std::filesystem::exists(path)) {
        std::string text = Crypto::RandomString(6, "0123456789") + ":test_" +
                           Crypto::RandomString(43,
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv"
                                                "wxyz0123456789-_");
        // O_EXCL makes the open fail rather than overwrite a file that appeared after the check,
        // and the mode applies from the moment of creation.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            std::cerr << "payments: cannot create " << path << "\n";
            return std::nullopt;
        }
        bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        if (!written) {
            return std::nullopt;
        }
        std::cerr << "payments: new shop credentials written to " << path << "\n";
    }
    std::ifstream in(path);
    if (!in) {
        std::cerr << "payments: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto credentials = FromText(text.str());
    if (!credentials) {
        std::cerr << "payments: " << path << " does not hold \"shopid:secret\"\n";
    }
    return credentials;
}

bool ShopCredentials::Accepts(const std::string& header) const {
    const std::string scheme = "Basic ";
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
        return false;
    }
    std::string encoded = header.substr(scheme.size());
    // Base64 turns four characters into at most three bytes, so the encoded size is always enough
    // room.
    std::vector<unsigned char> decoded(encoded.size());
    size_t length = 0;
    if (sodium_base642bin(decoded.data(), decoded.size(), encoded.c_str(), encoded.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return false;
    }
    std::string presented(reinterpret_cast<const char*>(decoded.data()), length);
    return Crypto::ConstantTimeEquals(presented, shopId + ":" + secretKey);
}
