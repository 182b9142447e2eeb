#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/CredentialBackend.h"

namespace platform {

// The protected store for credentials, with the preference store's operations.
// It never logs a value.
class CredentialStore {
public:
    enum class Mode { Auto, FileOnly };

    static CredentialStore& Instance();
    // Secret Service when one answers (Auto), otherwise the file `dataDir/credentials.json`.
    void Open(const std::filesystem::path& dataDir, Mode mode);

    bool HasKey(const std::string& key);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    std::vector<std::string> Keys();
    const char* BackendName() const;

private:
    CredentialBackend& Backend();
    std::unique_ptr<CredentialBackend> backend;
};

}  // namespace platform
