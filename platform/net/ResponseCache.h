#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Response bodies kept on disk by URL, so what was downloaded once (the catalogue's
// pictures) is shown from disk at the next start. Bounded in bytes, least recently used out
// first. Each entry is one file named by a hash of its URL, never the URL itself, in a folder
// only the user may enter (0700, files 0600); nothing outside that folder is read or written.
// An entry that is cut short, altered or stored for another URL is dropped when read.
// Main thread only.
class ResponseCache {
public:
    static constexpr std::uint64_t kDefaultMaxBytes = 100ull * 1024 * 1024;

    // The cache of downloaded pictures (closed, and so empty, until start-up opens it).
    static ResponseCache& Pictures();

    ResponseCache();
    ResponseCache(const ResponseCache&) = delete;
    ResponseCache& operator=(const ResponseCache&) = delete;
    ~ResponseCache();

    // Uses `folder`, creating it (and missing parents) 0700 and tightening it when looser,
    // and drops what lies beyond `maxBytes`. False when the folder cannot be used; the cache
    // then stays closed and every lookup misses.
    bool Open(const std::filesystem::path& folder, std::uint64_t maxBytes = kDefaultMaxBytes);
    void Close();
    bool IsOpen() const { return open; }
    const std::filesystem::path& Folder() const { return folder; }

    // The body stored for `url`; none when there is none or it did not read back whole (such
    // an entry is deleted). A hit makes the entry the most recently used.
    std::optional<std::string> Load(const std::string& url);
    // Keeps `body` for `url`, replacing what was there, then drops least recently used
    // entries until the cache fits its bound. False when closed, too large, or not written.
    bool Store(const std::string& url, std::string_view body);
    void Remove(const std::string& url);

    std::size_t Count() const { return entries.size(); }
    std::uint64_t SizeBytes() const { return totalBytes; }

    // Whether a response with this Cache-Control value may be kept: not when it says
    // no-store (private photos) or no-cache (this cache never asks the server again).
    static bool MayStore(std::string_view cacheControl);
    // The entry's file name: the URL's BLAKE2b-256 in hexadecimal.
    static std::string FileNameFor(const std::string& url);

private:
    struct Entry {
        std::uint64_t bytes = 0;
        std::list<std::string>::iterator use;
    };

    void Scan();
    void Forget(const std::string& name);
    void Drop(const std::string& name);
    void FitInto(std::uint64_t maxBytes);
    std::filesystem::path PathOf(const std::string& name) const { return folder / name; }

    bool open = false;
    std::filesystem::path folder;
    std::uint64_t limit = kDefaultMaxBytes;
    std::uint64_t totalBytes = 0;
    // File names, most recently used first.
    std::list<std::string> recency;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace platform
