/*
 * Loads a picture through a cache on disk. Load reads the source file whole, hashes its bytes into
 * a cache file name, and returns the cached PNG if it decodes to a surface; otherwise it decodes
 * the source bytes and hands the result to Store. Trouble with the cache never fails a load: the
 * picture is returned even when it could not be stored.
 */
#include "platform/render/IconCache.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One write may take fewer bytes than asked, so the loop goes on from what is done. An interrupted
// call is repeated; a result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t wrote = ::write(fd, data.data() + done, data.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

IconCache::IconCache(std::filesystem::path value) : folder(std::move(value)) {}

std::filesystem::path IconCache::CachedFile(const std::string& bytes) const {
    // May be called repeatedly: libsodium returns 1 when it is already set up. On failure the
    // empty path makes Load go on without a cache.
    if (sodium_init() < 0) {
        return {};
    }
    std::array<unsigned char, 16> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    // Two hex digits a byte and the closing zero: 16 bytes need 33 characters.
    std::array<char, digest.size() * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return folder / (std::string(hex.data()) + ".png");
}

std::shared_ptr<Texture> IconCache::Load(const std::filesystem::path& imageFile) const {
    std::optional<std::string> bytes = ReadAll(imageFile);
    if (!bytes) {
        return nullptr;
    }
    const std::filesystem::path cached =
        folder.empty() ? std::filesystem::path() : CachedFile(*bytes);
    if (!cached.empty()) {
        if (auto picture = Texture::FromFile(cached.string()); picture && picture->Surface()) {
            return picture;
        }
    }
    auto picture = Texture::FromEncoded(*bytes);
    if (!picture || picture->Surface() == nullptr) {
        return nullptr;
    }
    if (!cached.empty()) {
        Store(cached, *picture);
    }
    return picture;
}

void IconCache::Store(const std::filesystem::path& file, const Texture& picture) const {
    std::optional<std::vector<std::uint8_t>> png = picture.EncodePng();
    if (!png) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    // Written beside under a name of its own and renamed: a start that runs at the same time,
    // or one after a crash, never reads half a picture.
    std::string temp = (folder / "icon-XXXXXX").string();
    // Replaces the X's in temp in place, so from here on temp holds the real name for the rename
    // and the unlink.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Warning("The window's icon could not be cached in " + folder.string());
        return;
    }
    const bool written = WriteAll(fd, *png);
    const bool closed = ::close(fd) == 0;
    // The order matters: the rename runs only after a full write and a close without error, since
    // close can still report a failed write.
    if (!written || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        Log::Warning("The window's icon could not be cached in " + folder.string());
    }
}

}  // namespace platform
