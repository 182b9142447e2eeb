#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where credentials are kept; values never reach the log.
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual std::vector<std::string> Keys() = 0;
    virtual const char* Name() const = 0;
};

}  // namespace platform
