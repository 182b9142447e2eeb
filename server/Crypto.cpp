/*
 * Hashes and checks passwords, makes random text and numbers, and digests and compares strings,
 * all through libsodium. RandomHex and DigestHex both finish in ToHex, which writes two hex digits
 * per byte. No state is kept here between calls.
 */
#include "Crypto.h"

#include <sodium.h>

#include <vector>

// A repeated call also succeeds: sodium_init returns 1 when the library is already initialised and
// -1 on failure.
bool Crypto::Init() {
    return sodium_init() >= 0;
}

std::optional<std::string> Crypto::HashPassword(std::string_view password, bool fast) {
    char hash[crypto_pwhash_STRBYTES];
    unsigned long long opsLimit =
        fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t memLimit = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // The resulting string carries its own salt and cost limits, so VerifyPassword needs no `fast`
    // flag. Failure usually means the required memory was not available.
    if (crypto_pwhash_str(hash, password.data(), password.size(), opsLimit, memLimit) != 0) {
        return std::nullopt;
    }
    return std::string(hash);
}

bool Crypto::VerifyPassword(std::string_view hash, std::string_view password) {
    std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

static std::string ToHex(const unsigned char* data, std::size_t size) {
    // One char more for the terminator sodium_bin2hex writes: 32 bytes take 65 chars, of which 64
    // are returned.
    std::vector<char> text(size * 2 + 1);
    sodium_bin2hex(text.data(), text.size(), data, size);
    return std::string(text.data(), size * 2);
}

std::string Crypto::RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return ToHex(buffer.data(), buffer.size());
}

std::string Crypto::RandomString(std::size_t count, std::string_view alphabet) {
    std::string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The alphabet must not be empty, since index 0 is read even then.
        text.push_back(alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))]);
    }
    return text;
}

std::uint32_t Crypto::RandomBelow(std::uint32_t bound) {
    return randombytes_uniform(bound);
}

std::string Crypto::DigestHex(std::string_view text) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return ToHex(digest, sizeof digest);
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}
