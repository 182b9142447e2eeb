#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

// The persistent key-value store of integers, floats and strings, one SQLite row per key
// in WAL mode. Every set is committed at once, so a killed process loses nothing set.
class PreferenceStore {
public:
    static PreferenceStore& Instance();
    // Opens (creating if needed) the database file; until then an in-memory one serves.
    bool Open(const std::filesystem::path& file);
    void Close();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every key with its value as text (for the automation driver).
    std::map<std::string, std::string> All() const;

    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

private:
    enum class Kind { Int = 0, Float = 1, String = 2 };
    struct Row {
        Kind kind;
        std::string value;
    };
    std::optional<Row> Read(const std::string& key) const;
    void Write(const std::string& key, Kind kind, const std::string& value);
    sqlite3* Db() const;

    mutable sqlite3* db = nullptr;
};

}  // namespace platform
