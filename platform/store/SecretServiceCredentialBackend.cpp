/*
 * Keeps credentials in the desktop's Secret Service through the function pointers that
 * SecretLibrary loads at run time. Connect decides whether a backend is handed out at all; the
 * other methods use the pointers directly and so rely on Connect having found the library loaded.
 * Items are addressed by Schema and an Attributes table, so what Set stores under a key is what
 * Get, Delete and Keys match on later. The calls are synchronous and hold the calling thread until
 * the service has answered.
 */
#include "platform/store/SecretServiceCredentialBackend.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/store/SecretLibrary.h"

namespace platform {

namespace {

// Built once, so the address stays valid for the rest of the run. The attribute list ends at the
// null name. With SECRET_SCHEMA_NONE the schema's name takes part in matching, so a changed name
// would no longer find items stored before.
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

// The attributes every item of this application carries, with its key when given.
class Attributes {
public:
    // The table is made without destroy functions and only borrows its strings, so the key must
    // outlive it. Callers pass a temporary, which lives until the end of the full expression and
    // thus through the synchronous call.
    explicit Attributes(const std::string* key = nullptr)
        : table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table, const_cast<char*>("app"), const_cast<char*>("medlearn"));
        if (key != nullptr) {
            g_hash_table_insert(table, const_cast<char*>("key"), const_cast<char*>(key->c_str()));
        }
    }
    // The object owns one reference to the table; a copy would release it twice.
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    ~Attributes() { g_hash_table_unref(table); }

    GHashTable* Table() const { return table; }

private:
    GHashTable* table;
};

const SecretLibrary& Library() {
    return SecretLibrary::Get();
}

}  // namespace

std::unique_ptr<SecretServiceCredentialBackend> SecretServiceCredentialBackend::Connect() {
    // Without a session bus, asking would try to start one; the file store serves then.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        return nullptr;
    }
    const SecretLibrary& library = Library();
    if (!library.Loaded()) {
        Log::Info(library.Error());
        return nullptr;
    }
    GError* error = nullptr;
    SecretService* service = library.serviceGetSync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service == nullptr) {
        g_clear_error(&error);
        return nullptr;
    }
    // A bus without the service still gives an object; a real service has a collection.
    bool ok = library.serviceLoadCollectionsSync(service, nullptr, &error) != FALSE;
    // Does nothing when no error was set, so success and failure share this path.
    g_clear_error(&error);
    // The service object was only a probe: the later calls take no service argument. It is
    // released before the result is looked at, so both outcomes drop it.
    library.objectUnref(service);
    if (!ok) {
        return nullptr;
    }
    return std::make_unique<SecretServiceCredentialBackend>();
}

// A missing key and a failed lookup both come back as nullopt, since the error is dropped.
std::optional<std::string> SecretServiceCredentialBackend::Get(const std::string& key) {
    GError* error = nullptr;
    gchar* value =
        Library().passwordLookupvSync(Schema(), Attributes(&key).Table(), nullptr, &error);
    g_clear_error(&error);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Copied first, because the password's memory belongs to libsecret and goes back through its
    // own free function.
    std::string result(value);
    Library().passwordFree(value);
    return result;
}

bool SecretServiceCredentialBackend::Set(const std::string& key, const std::string& value) {
    GError* error = nullptr;
    // The label is for people looking through their keyring: key "token" gives "medlearn token".
    // Lookups go by the attributes, not by this text.
    std::string label = "medlearn " + key;
    gboolean ok =
        Library().passwordStorevSync(Schema(), Attributes(&key).Table(), SECRET_COLLECTION_DEFAULT,
                                     label.c_str(), value.c_str(), nullptr, &error);
    g_clear_error(&error);
    return ok != FALSE;
}

void SecretServiceCredentialBackend::Delete(const std::string& key) {
    GError* error = nullptr;
    Library().passwordClearvSync(Schema(), Attributes(&key).Table(), nullptr, &error);
    g_clear_error(&error);
}

std::vector<std::string> SecretServiceCredentialBackend::Keys() {
    std::vector<std::string> keys;
    const SecretLibrary& library = Library();
    GError* error = nullptr;
    // Without a key the table holds only "app", which matches the items under whatever key they
    // have. A failed search gives a null list, which skips the loop and yields an empty result.
    GList* items = library.passwordSearchvSync(Schema(), Attributes().Table(), SECRET_SEARCH_ALL,
                                               nullptr, &error);
    g_clear_error(&error);
    for (GList* l = items; l != nullptr; l = l->next) {
        auto* item = static_cast<SecretRetrievable*>(l->data);
        GHashTable* attrs = library.retrievableGetAttributes(item);
        if (attrs != nullptr) {
            if (auto* k = static_cast<const char*>(g_hash_table_lookup(attrs, "key"))) {
                // The text belongs to the attribute table, so it is copied before the table is
                // released.
                keys.emplace_back(k);
            }
            g_hash_table_unref(attrs);
        }
    }
    g_list_free_full(items, library.objectUnref);
    return keys;
}

}  // namespace platform
