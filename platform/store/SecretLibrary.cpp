#include "platform/store/SecretLibrary.h"

#include <new>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

constexpr const char* kLibraryFile = "libsecret-1.so.0";

}  // namespace

SecretLibrary::SecretLibrary() {
    // Kept loaded for the rest of the run: gio's types stay registered once made.
    SharedLibrary library(kLibraryFile, "libsecret");
    library.Resolve("secret_service_get_sync", serviceGetSync);
    library.Resolve("secret_service_load_collections_sync", serviceLoadCollectionsSync);
    library.Resolve("secret_password_lookupv_sync", passwordLookupvSync);
    library.Resolve("secret_password_free", passwordFree);
    library.Resolve("secret_password_storev_sync", passwordStorevSync);
    library.Resolve("secret_password_clearv_sync", passwordClearvSync);
    library.Resolve("secret_password_searchv_sync", passwordSearchvSync);
    library.Resolve("secret_retrievable_get_attributes", retrievableGetAttributes);
    library.Resolve("g_object_unref", objectUnref);
    loaded = library.Loaded();
    error = library.Error();
}

const SecretLibrary& SecretLibrary::Get() {
    // Never destroyed: a backend may still be used by other objects' clean-up at exit.
    alignas(SecretLibrary) static unsigned char storage[sizeof(SecretLibrary)];
    static const SecretLibrary* library = new (storage) SecretLibrary();
    return *library;
}

}  // namespace platform
