#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// libsodium behind the few operations the server needs.
class Crypto {
public:
    // Must succeed once before any other call.
    static bool Init();

    // fast: the library's minimum cost, for tests only.
    static std::optional<std::string> HashPassword(std::string_view password, bool fast);
    static bool VerifyPassword(std::string_view hash, std::string_view password);

    // Hex text of `bytes` random bytes.
    static std::string RandomHex(std::size_t bytes);
    // `count` random characters of `alphabet`, uniformly.
    static std::string RandomString(std::size_t count, std::string_view alphabet);
    static std::uint32_t RandomBelow(std::uint32_t bound);

    // Hex of a keyless BLAKE2b digest: how tokens are kept at rest.
    static std::string DigestHex(std::string_view text);
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};
