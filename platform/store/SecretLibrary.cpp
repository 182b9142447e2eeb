#include "platform/store/SecretLibrary.h"

#include <dlfcn.h>

#include <new>

namespace platform {

namespace {

constexpr const char* kLibraryFile = "libsecret-1.so.0";

template <class Function>
bool Resolve(void* library, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (into == nullptr && error.empty()) {
        error.assign("libsecret has no ").append(name);
    }
    return into != nullptr;
}

}  // namespace

SecretLibrary::SecretLibrary() {
    // Kept loaded for the rest of the run: gio's types stay registered once made.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error.assign("libsecret could not be loaded: ").append(reason ? reason : kLibraryFile);
        return;
    }
    bool all = true;
    all &= Resolve(library, "secret_service_get_sync", serviceGetSync, error);
    all &=
        Resolve(library, "secret_service_load_collections_sync", serviceLoadCollectionsSync, error);
    all &= Resolve(library, "secret_password_lookupv_sync", passwordLookupvSync, error);
    all &= Resolve(library, "secret_password_free", passwordFree, error);
    all &= Resolve(library, "secret_password_storev_sync", passwordStorevSync, error);
    all &= Resolve(library, "secret_password_clearv_sync", passwordClearvSync, error);
    all &= Resolve(library, "secret_password_searchv_sync", passwordSearchvSync, error);
    all &= Resolve(library, "secret_retrievable_get_attributes", retrievableGetAttributes, error);
    all &= Resolve(library, "g_object_unref", objectUnref, error);
    loaded = all;
}

const SecretLibrary& SecretLibrary::Get() {
    // Never destroyed: a backend may still be used by other objects' clean-up at exit.
    alignas(SecretLibrary) static unsigned char storage[sizeof(SecretLibrary)];
    static const SecretLibrary* library = new (storage) SecretLibrary();
    return *library;
}

}  // namespace platform
