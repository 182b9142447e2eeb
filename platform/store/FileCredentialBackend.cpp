/*
 * Keeps credentials as one flat JSON object of strings. Nothing is cached: each operation reads
 * the whole file through Load, and a change writes the whole map back through Save, which fills a
 * temporary file and renames it over the real one.
 */
#include "platform/store/FileCredentialBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

FileCredentialBackend::FileCredentialBackend(std::filesystem::path f) : file(std::move(f)) {}

std::map<std::string, std::string> FileCredentialBackend::Load() const {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    if (!in) {
        return values;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // not an object and so ends as an empty map.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        return values;
    }
    for (auto& [k, v] : json.items()) {
        if (v.is_string()) {
            values[k] = v.get<std::string>();
        }
    }
    return values;
}

bool FileCredentialBackend::Save(const std::map<std::string, std::string>& values) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        json[k] = v;
    }
    std::string text = json.dump();
    std::filesystem::path temp = file;
    temp += ".tmp";
    // The mode given here counts only when the file is created; the fchmod below also covers a
    // temporary file left from an earlier run.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Credential store cannot write its file");
        return false;
    }
    ::fchmod(fd, 0600);
    // A short write counts as failure, so a truncated file never replaces the good one.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Syncing before the rename puts the data on disk before the name points to it.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        Log::Error("Credential store cannot replace its file");
        return false;
    }
    return true;
}

std::optional<std::string> FileCredentialBackend::Get(const std::string& key) {
    auto values = Load();
    auto it = values.find(key);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool FileCredentialBackend::Set(const std::string& key, const std::string& value) {
    auto values = Load();
    values[key] = value;
    return Save(values);
}

void FileCredentialBackend::Delete(const std::string& key) {
    auto values = Load();
    // An unknown key leaves the file untouched.
    if (values.erase(key) > 0) {
        Save(values);
    }
}

std::vector<std::string> FileCredentialBackend::Keys() {
    std::vector<std::string> keys;
    for (const auto& [k, v] : Load()) {
        keys.push_back(k);
    }
    return keys;
}

}  // namespace platform
