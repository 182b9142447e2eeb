/*
 * Keeps response bodies as checksummed files in a private folder, bounded by a total size. Open
 * prepares the folder, and Scan rebuilds the index from the files' times; afterwards Load and
 * Store move the entry they touch to the front of the use order, and FitInto deletes from its back
 * until the total fits. Three pieces of state must agree: the map from file name to size and list
 * position, the use-order list, and the byte total. Forget changes all three together, and Drop
 * also deletes the file. While the cache is closed, Load finds nothing and Store refuses.
 */
#include "platform/net/ResponseCache.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// An entry file: magic, URL length (4 bytes), body length (8 bytes), BLAKE2b-256 of URL and
// body, then the URL and the body. The URL is kept to tell a hash collision from a hit.
constexpr char kMagic[8] = {'M', 'L', 'R', 'C', '0', '0', '0', '1'};
constexpr std::size_t kDigestBytes = 32;
// 8 + 4 + 8 + 32 = 52 bytes; the digest starts at offset 20.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 8 + kDigestBytes;
// The hyphen and the letters outside a to f keep a temporary name from passing as an entry name.
constexpr const char* kTempPrefix = "tmp-";

void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

// Covers the URL and body as one run of bytes without a separator; Load compares the stored
// lengths and URL itself before it relies on this.
std::array<unsigned char, kDigestBytes> Digest(std::string_view url, std::string_view body) {
    EnsureSodium();
    std::array<unsigned char, kDigestBytes> digest{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(url.data()),
                              url.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(body.data()),
                              body.size());
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

// Lowest byte first, whatever the machine's byte order: 300 in 4 bytes is written as 2C 01 00 00.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::uint64_t GetLittleEndian(const char* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended over
        // the higher ones.
        value |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
    }
    return value;
}

// Accepts exactly what FileNameFor produces, 64 lowercase hex digits, so Scan leaves foreign files
// in the folder alone.
bool IsEntryName(const std::string& name) {
    return name.size() == 2 * kDigestBytes && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part of the data; the loop goes on with the rest and retries after
        // a signal.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReadAll(int fd, std::string& out, std::size_t size) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out.data() + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before the size that was asked for, which counts as a failure.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the missing folders of `folder` as 0700 (what the XDG folders call for) and makes
// sure the last one is a real folder of this user's, entered by nobody else.
bool PreparePrivateFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);
         p = p.parent_path()) {
        // Gathered from the deepest folder upwards and created in reverse. If only /a exists,
        // /a/b/c gathers /a/b/c and /a/b, then makes /a/b first.
        missing.push_back(p);
        if (p == p.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // A folder that appeared in the meantime is accepted here; the check below still decides
        // about the last one.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Warning("The picture cache cannot create its folder: " +
                         std::string(std::strerror(errno)));
            return false;
        }
    }
    struct stat info {};
    // lstat looks at the path itself, so a symbolic link fails the folder test even when it points
    // to a good folder.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        // A link or someone else's folder in its place would let another user read or plant
        // pictures.
        Log::Warning("The picture cache's folder is not a folder of this user; cache off");
        return false;
    }
    // Any permission bit for group or others counts: 0755 leaves 055 under this mask and is
    // tightened to 0700.
    if ((info.st_mode & 077) != 0) {
        if (::chmod(folder.c_str(), 0700) != 0) {
            return false;
        }
        Log::Info("The picture cache's folder was open to others; made private");
    }
    return true;
}

}  // namespace

ResponseCache& ResponseCache::Pictures() {
    static ResponseCache cache;
    return cache;
}

ResponseCache::ResponseCache() = default;
ResponseCache::~ResponseCache() = default;

// Closes first, so a failed Open leaves the cache closed and empty rather than on its former
// folder.
bool ResponseCache::Open(const std::filesystem::path& at, std::uint64_t maxBytes) {
    Close();
    if (at.empty() || !PreparePrivateFolder(at)) {
        return false;
    }
    folder = at;
    limit = maxBytes;
    open = true;
    Scan();
    // The files found may exceed the limit, for instance when it is smaller than in the last run.
    FitInto(limit);
    return true;
}

void ResponseCache::Close() {
    open = false;
    folder.clear();
    entries.clear();
    recency.clear();
    totalBytes = 0;
}

void ResponseCache::Scan() {
    struct Found {
        std::filesystem::file_time_type used;
        std::string name;
        std::uint64_t bytes;
    };
    std::vector<Found> found;
    int tightened = 0;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        std::error_code itemError;
        // Examines the entry itself without following links, so a symbolic link with a valid name
        // is not indexed; Load refuses links too.
        const std::filesystem::file_status status = item.symlink_status(itemError);
        if (name.rfind(kTempPrefix, 0) == 0) {
            // Left by a run that stopped while writing.
            std::filesystem::remove(item.path(), itemError);
            continue;
        }
        if (!IsEntryName(name) || !std::filesystem::is_regular_file(status)) {
            continue;
        }
        using std::filesystem::perms;
        if ((status.permissions() & (perms::group_all | perms::others_all)) != perms::none) {
            std::filesystem::permissions(item.path(), perms::owner_read | perms::owner_write,
                                         itemError);
            ++tightened;
        }
        found.push_back({item.last_write_time(itemError), name, item.file_size(itemError)});
    }
    if (tightened > 0) {
        Log::Info("The picture cache made " + std::to_string(tightened) + " files private");
    }
    // Newest first, so the list runs from the most to the least recently used, and eviction takes
    // from its back.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.used > b.used; });
    for (const Found& f : found) {
        recency.push_back(f.name);
        // The map keeps each name's position in the list, which lets Forget unlink it without a
        // search.
        entries[f.name] = {f.bytes, std::prev(recency.end())};
        totalBytes += f.bytes;
    }
}

// Goes to the file rather than the index, so an entry written by another instance is found as
// well. A hit is returned only after the magic, lengths, URL and digest all match; a file that
// fails is deleted.
std::optional<std::string> ResponseCache::Load(const std::string& url) {
    if (!open) {
        return std::nullopt;
    }
    const std::string name = FileNameFor(url);
    const std::filesystem::path path = PathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Gone (another instance made room): forget it.
        Forget(name);
        return std::nullopt;
    }
    struct stat info {};
    std::string file;
    // The size is checked before reading: the lower bound guarantees a full header for the parsing
    // below, the upper one limits how much memory is allocated.
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      static_cast<std::uint64_t>(info.st_size) >= kHeaderBytes &&
                      static_cast<std::uint64_t>(info.st_size) <= limit &&
                      ReadAll(fd, file, static_cast<std::size_t>(info.st_size));
    std::optional<std::string> body;
    if (read && std::memcmp(file.data(), kMagic, sizeof kMagic) == 0) {
        const std::uint64_t urlBytes = GetLittleEndian(file.data() + sizeof kMagic, 4);
        const std::uint64_t bodyBytes = GetLittleEndian(file.data() + sizeof kMagic + 4, 8);
        const std::string_view stored(file.data() + kHeaderBytes, file.size() - kHeaderBytes);
        // A 20-byte URL with a 1000-byte body makes a 1072-byte file, so stored holds 1020 bytes
        // and the body length must read 1000. If the file is shorter than the URL, the text
        // comparison fails, so the substr below never starts past the end.
        if (urlBytes == url.size() && bodyBytes == stored.size() - urlBytes &&
            stored.substr(0, urlBytes) == url) {
            const std::string_view content = stored.substr(urlBytes);
            const auto digest = Digest(url, content);
            if (std::memcmp(digest.data(), file.data() + sizeof kMagic + 12, kDigestBytes) == 0) {
                body = std::string(content);
            }
        }
    }
    if (!body) {
        ::close(fd);
        Log::Warning("A cached picture did not read back whole; dropped");
        Drop(name);
        return std::nullopt;
    }
    // The file's time is the use order the next start reads back.
    ::futimens(fd, nullptr);
    ::close(fd);
    // Taken out and put back at the front with the size just read, which also brings in a file the
    // index did not know.
    Forget(name);
    recency.push_front(name);
    entries[name] = {static_cast<std::uint64_t>(info.st_size), recency.begin()};
    totalBytes += static_cast<std::uint64_t>(info.st_size);
    return body;
}

// Writes a temporary file and renames it over the final name, so a reader sees the old entry or
// the complete new one, never half of one. A failed write leaves an earlier entry for the URL in
// place.
bool ResponseCache::Store(const std::string& url, std::string_view body) {
    const std::uint64_t bytes = kHeaderBytes + url.size() + body.size();
    // An entry larger than the whole limit could never stay, and the URL's length has to fit its
    // 4-byte field.
    if (!open || bytes > limit || url.size() > UINT32_MAX) {
        return false;
    }
    std::string header(kMagic, sizeof kMagic);
    PutLittleEndian(header, url.size(), 4);
    PutLittleEndian(header, body.size(), 8);
    const auto digest = Digest(url, body);
    header.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    header += url;

    EnsureSodium();
    std::array<unsigned char, 8> random{};
    randombytes_buf(random.data(), random.size());
    std::array<char, 2 * 8 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    const std::filesystem::path temp = PathOf(std::string(kTempPrefix) + hex.data());
    // With O_EXCL the open fails if the name is already taken, so an existing file is never
    // overwritten. Mode 0600 keeps the entry private from the start.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Warning("The picture cache cannot write: " + std::string(std::strerror(errno)));
        return false;
    }
    const bool written = WriteAll(fd, header) && WriteAll(fd, body);
    // Some write errors surface only at close, so its result counts before the file may replace an
    // entry.
    const bool closed = ::close(fd) == 0;
    const std::string name = FileNameFor(url);
    if (!written || !closed || ::rename(temp.c_str(), PathOf(name).c_str()) != 0) {
        ::unlink(temp.c_str());
        Log::Warning("The picture cache could not keep a picture (disk full?)");
        return false;
    }
    // Replacing an entry must first subtract its old size, or the same file would be counted
    // twice.
    Forget(name);
    recency.push_front(name);
    entries[name] = {bytes, recency.begin()};
    totalBytes += bytes;
    // The new entry sits at the front and fits the limit by itself, so older ones are evicted
    // before it.
    FitInto(limit);
    return true;
}

void ResponseCache::Remove(const std::string& url) {
    if (open) {
        Drop(FileNameFor(url));
    }
}

// The name may be a reference into the list itself, as when FitInto passes recency.back(). It must
// not be used once the list node is erased; the map entry is therefore erased through its
// iterator.
void ResponseCache::Forget(const std::string& name) {
    const auto it = entries.find(name);
    if (it == entries.end()) {
        return;
    }
    // Clamped so that the unsigned total cannot wrap below zero.
    totalBytes -= std::min(totalBytes, it->second.bytes);
    recency.erase(it->second.use);
    entries.erase(it);
}

// The file goes first because Forget may destroy the string that name refers to.
void ResponseCache::Drop(const std::string& name) {
    ::unlink(PathOf(name).c_str());
    Forget(name);
}

void ResponseCache::FitInto(std::uint64_t maxBytes) {
    // Each round removes one list entry, so the loop ends even if a file cannot be deleted.
    while (totalBytes > maxBytes && !recency.empty()) {
        Drop(recency.back());
    }
}

// Splits the header at commas and compares the directive names without case or arguments.
// "max-age=60, No-Store" gives max-age, then no-store, and returns false; an empty header allows
// storing.
bool ResponseCache::MayStore(std::string_view cacheControl) {
    while (!cacheControl.empty()) {
        const std::size_t comma = cacheControl.find(',');
        std::string_view directive = cacheControl.substr(0, comma);
        cacheControl =
            comma == std::string_view::npos ? std::string_view() : cacheControl.substr(comma + 1);
        directive = directive.substr(0, directive.find('='));
        while (!directive.empty() && (directive.front() == ' ' || directive.front() == '\t')) {
            directive.remove_prefix(1);
        }
        while (!directive.empty() && (directive.back() == ' ' || directive.back() == '\t')) {
            directive.remove_suffix(1);
        }
        std::string lower(directive);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "no-store" || lower == "no-cache") {
            return false;
        }
    }
    return true;
}

// Hashes the URL into a name of fixed length with no path separators, whatever characters the URL
// holds. The names are how entries are found again, so changing this orphans the files already
// stored.
std::string ResponseCache::FileNameFor(const std::string& url) {
    EnsureSodium();
    std::array<unsigned char, kDigestBytes> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(url.data()), url.size(), nullptr, 0);
    // 64 digits and the terminating zero that sodium_bin2hex writes.
    std::array<char, 2 * kDigestBytes + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return hex.data();
}

}  // namespace platform
