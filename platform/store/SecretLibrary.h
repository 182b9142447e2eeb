#pragma once

#include <libsecret/secret.h>

#include <string>

namespace platform {

// libsecret, loaded when the credential store first looks for the desktop's Secret Service
// instead of at start-up: linked in, it and gio, gmodule, libmount, libblkid and libselinux
// cost every start their symbol lookup before main, and test and automation runs never use
// it. Only the non-variadic calls are taken (attributes go in a GHashTable), so no variadic
// forwarding is needed.
class SecretLibrary {
public:
    // Loads the library and its functions once, from any thread.
    static const SecretLibrary& Get();

    bool Loaded() const { return loaded; }
    // Why the library did not load; empty once it has.
    const std::string& Error() const { return error; }

    SecretService* (*serviceGetSync)(SecretServiceFlags, GCancellable*, GError**) = nullptr;
    gboolean (*serviceLoadCollectionsSync)(SecretService*, GCancellable*, GError**) = nullptr;
    gchar* (*passwordLookupvSync)(const SecretSchema*, GHashTable*, GCancellable*,
                                  GError**) = nullptr;
    void (*passwordFree)(gchar*) = nullptr;
    gboolean (*passwordStorevSync)(const SecretSchema*, GHashTable*, const gchar*, const gchar*,
                                   const gchar*, GCancellable*, GError**) = nullptr;
    gboolean (*passwordClearvSync)(const SecretSchema*, GHashTable*, GCancellable*,
                                   GError**) = nullptr;
    GList* (*passwordSearchvSync)(const SecretSchema*, GHashTable*, SecretSearchFlags,
                                  GCancellable*, GError**) = nullptr;
    GHashTable* (*retrievableGetAttributes)(SecretRetrievable*) = nullptr;
    // From gobject, which libsecret brings.
    void (*objectUnref)(gpointer) = nullptr;

private:
    SecretLibrary();

    bool loaded = false;
    std::string error;
};

}  // namespace platform
