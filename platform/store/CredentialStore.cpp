/*
 * Forwards each credential operation to a single backend, which Open chooses and the process-wide
 * instance owns. The operations reach it through Backend(), which opens a default store when Open
 * has not run yet; BackendName alone looks at the pointer directly, so asking for the name opens
 * nothing.
 */
#include "platform/store/CredentialStore.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/store/FileCredentialBackend.h"
#include "platform/store/SecretServiceCredentialBackend.h"

namespace platform {

CredentialStore& CredentialStore::Instance() {
    static CredentialStore store;
    return store;
}

void CredentialStore::Open(const std::filesystem::path& dataDir, Mode mode) {
    // The file backend is made only when none is set, so without this reset a second Open in
    // FileOnly mode would keep the old one.
    backend.reset();
    if (mode == Mode::Auto) {
        backend = SecretServiceCredentialBackend::Connect();
    }
    if (!backend) {
        backend = std::make_unique<FileCredentialBackend>(dataDir / "credentials.json");
    }
    Log::Info(std::string("Credential store: ") + backend->Name());
}

CredentialBackend& CredentialStore::Backend() {
    // This fallback uses FileOnly, so it never tries the Secret Service.
    if (!backend) {
        const char* home = std::getenv("HOME");
        Open(std::filesystem::path(home != nullptr ? home : "/tmp") / ".local/share/medlearn",
             Mode::FileOnly);
    }
    return *backend;
}

bool CredentialStore::HasKey(const std::string& key) {
    return Backend().Get(key).has_value();
}

std::string CredentialStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto value = Backend().Get(key);
    return value ? *value : defaultValue;
}

void CredentialStore::SetString(const std::string& key, const std::string& value) {
    if (!Backend().Set(key, value)) {
        Log::Error("Credential store could not keep the value of '" + key + "'");
    }
}

void CredentialStore::DeleteKey(const std::string& key) {
    Backend().Delete(key);
}

std::vector<std::string> CredentialStore::Keys() {
    return Backend().Keys();
}

const char* CredentialStore::BackendName() const {
    return backend ? backend->Name() : "none";
}

}  // namespace platform
