#pragma once

#include <filesystem>
#include <map>

#include "platform/store/CredentialBackend.h"

namespace platform {

// A JSON file readable only by the user (mode 0600), replaced atomically on every write.
class FileCredentialBackend : public CredentialBackend {
public:
    explicit FileCredentialBackend(std::filesystem::path file);
    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    std::vector<std::string> Keys() override;
    const char* Name() const override { return "file"; }

private:
    std::map<std::string, std::string> Load() const;
    bool Save(const std::map<std::string, std::string>& values) const;
    std::filesystem::path file;
};

}  // namespace platform
