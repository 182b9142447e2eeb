#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The payment shop's id and secret key, which callers present as HTTP basic authorization.
struct ShopCredentials {
    std::string shopId;
    std::string secretKey;

    // Reads "shopid:secret" from `file`; with no file given, reads DATA/shop-credentials and
    // creates it (mode 0600, random) on first start.
    static std::optional<ShopCredentials> Load(const std::filesystem::path& file,
                                               const std::filesystem::path& dataDir);
    static std::optional<ShopCredentials> FromText(const std::string& text);

    // Whether an Authorization header carries exactly these credentials.
    bool Accepts(const std::string& authorizationHeader) const;
};
