#pragma once

#include <memory>

#include "platform/store/CredentialBackend.h"

namespace platform {

// The desktop's Secret Service (through libsecret), which keeps values encrypted.
class SecretServiceCredentialBackend : public CredentialBackend {
public:
    // A backend when a Secret Service answers on the session bus, none otherwise.
    static std::unique_ptr<SecretServiceCredentialBackend> Connect();

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    std::vector<std::string> Keys() override;
    const char* Name() const override { return "secret-service"; }
};

}  // namespace platform
