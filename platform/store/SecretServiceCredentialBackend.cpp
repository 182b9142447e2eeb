#include "platform/store/SecretServiceCredentialBackend.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace platform {

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.medlearn.Credential",
                                        SECRET_SCHEMA_NONE,
                                        {{"app", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

}  // namespace

std::unique_ptr<SecretServiceCredentialBackend> SecretServiceCredentialBackend::Connect() {
    // Without a session bus, asking would try to start one; the file store serves then.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        return nullptr;
    }
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service == nullptr) {
        g_clear_error(&error);
        return nullptr;
    }
    // A bus without the service still gives an object; a real service has a collection.
    bool ok = secret_service_load_collections_sync(service, nullptr, &error) != FALSE;
    g_clear_error(&error);
    g_object_unref(service);
    if (!ok) {
        return nullptr;
    }
    return std::make_unique<SecretServiceCredentialBackend>();
}

std::optional<std::string> SecretServiceCredentialBackend::Get(const std::string& key) {
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "app", "medlearn", "key",
                                               key.c_str(), nullptr);
    g_clear_error(&error);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    secret_password_free(value);
    return result;
}

bool SecretServiceCredentialBackend::Set(const std::string& key, const std::string& value) {
    GError* error = nullptr;
    std::string label = "medlearn " + key;
    gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                             value.c_str(), nullptr, &error, "app", "medlearn",
                                             "key", key.c_str(), nullptr);
    g_clear_error(&error);
    return ok != FALSE;
}

void SecretServiceCredentialBackend::Delete(const std::string& key) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "app", "medlearn", "key", key.c_str(),
                               nullptr);
    g_clear_error(&error);
}

std::vector<std::string> SecretServiceCredentialBackend::Keys() {
    std::vector<std::string> keys;
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("app"), const_cast<char*>("medlearn"));
    GError* error = nullptr;
    GList* items = secret_password_search_sync(Schema(), SECRET_SEARCH_ALL, nullptr, &error, "app",
                                               "medlearn", nullptr);
    g_clear_error(&error);
    for (GList* l = items; l != nullptr; l = l->next) {
        auto* item = static_cast<SecretRetrievable*>(l->data);
        GHashTable* attrs = secret_retrievable_get_attributes(item);
        if (attrs != nullptr) {
            if (auto* k = static_cast<const char*>(g_hash_table_lookup(attrs, "key"))) {
                keys.emplace_back(k);
            }
            g_hash_table_unref(attrs);
        }
    }
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    return keys;
}

}  // namespace platform
