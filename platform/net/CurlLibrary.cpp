#include "platform/net/CurlLibrary.h"

#include <cstdarg>
#include <new>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

// The soname of libcurl's one stable ABI.
constexpr const char* kLibraryFile = "libcurl.so.4";

}  // namespace

CurlLibrary::CurlLibrary() {
    // Kept loaded for the rest of the run: handles and callbacks live as long as requests do.
    SharedLibrary library(kLibraryFile, "libcurl");
    library.Resolve("curl_easy_cleanup", easyCleanup);
    library.Resolve("curl_easy_getinfo", easyGetinfo);
    library.Resolve("curl_easy_init", easyInit);
    library.Resolve("curl_easy_setopt", easySetopt);
    library.Resolve("curl_easy_strerror", easyStrerror);
    library.Resolve("curl_global_cleanup", globalCleanup);
    library.Resolve("curl_global_init", globalInit);
    library.Resolve("curl_mime_addpart", mimeAddpart);
    library.Resolve("curl_mime_data", mimeData);
    library.Resolve("curl_mime_filename", mimeFilename);
    library.Resolve("curl_mime_free", mimeFree);
    library.Resolve("curl_mime_init", mimeInit);
    library.Resolve("curl_mime_name", mimeName);
    library.Resolve("curl_mime_type", mimeType);
    library.Resolve("curl_multi_add_handle", multiAddHandle);
    library.Resolve("curl_multi_cleanup", multiCleanup);
    library.Resolve("curl_multi_info_read", multiInfoRead);
    library.Resolve("curl_multi_init", multiInit);
    library.Resolve("curl_multi_perform", multiPerform);
    library.Resolve("curl_multi_poll", multiPoll);
    library.Resolve("curl_multi_remove_handle", multiRemoveHandle);
    library.Resolve("curl_multi_setopt", multiSetopt);
    library.Resolve("curl_slist_append", slistAppend);
    library.Resolve("curl_slist_free_all", slistFreeAll);
    loaded = library.Loaded();
    error = library.Error();
}

const CurlLibrary& CurlLibrary::Get() {
    // Never destroyed: the HTTP client, made before it, still cleans up through it at exit.
    alignas(CurlLibrary) static unsigned char storage[sizeof(CurlLibrary)];
    static const CurlLibrary* library = new (storage) CurlLibrary();
    return *library;
}

}  // namespace platform

// libcurl's API as the HTTP client calls it. Only the entry points can be reached without a
// loaded library; everything else needs a handle or list they made. The names are in
// parentheses so that curl's type-checking macros of the same names leave them alone.
using platform::CurlLibrary;

namespace {

// What an option's argument is: curl numbers its options in blocks of 10 000 by type.
enum class Argument { Long, Pointer, Function, Offset };

Argument ArgumentOf(long option) {
    if (option >= CURLOPTTYPE_BLOB) {
        return Argument::Pointer;
    }
    if (option >= CURLOPTTYPE_OFF_T) {
        return Argument::Offset;
    }
    if (option >= CURLOPTTYPE_FUNCTIONPOINT) {
        return Argument::Function;
    }
    if (option >= CURLOPTTYPE_OBJECTPOINT) {
        return Argument::Pointer;
    }
    return Argument::Long;
}

// Passes the one argument after `option` on as the type it was given.
template <class Result, class Handle, class Option, class Setter>
Result SetOption(Setter set, Handle handle, Option option, va_list arguments) {
    switch (ArgumentOf(option)) {
        case Argument::Long:
            return set(handle, option, va_arg(arguments, long));
        case Argument::Pointer:
            return set(handle, option, va_arg(arguments, void*));
        case Argument::Function:
            return set(handle, option, va_arg(arguments, void (*)()));
        case Argument::Offset:
            return set(handle, option, va_arg(arguments, curl_off_t));
    }
    return set(handle, option, va_arg(arguments, void*));
}

}  // namespace

extern "C" {

CURLcode(curl_global_init)(long flags) {
    const CurlLibrary& curl = CurlLibrary::Get();
    return curl.Loaded() ? curl.globalInit(flags) : CURLE_FAILED_INIT;
}

void(curl_global_cleanup)(void) {
    const CurlLibrary& curl = CurlLibrary::Get();
    if (curl.Loaded()) {
        curl.globalCleanup();
    }
}

CURL*(curl_easy_init)(void) {
    const CurlLibrary& curl = CurlLibrary::Get();
    return curl.Loaded() ? curl.easyInit() : nullptr;
}

CURLM*(curl_multi_init)(void) {
    const CurlLibrary& curl = CurlLibrary::Get();
    return curl.Loaded() ? curl.multiInit() : nullptr;
}

curl_slist*(curl_slist_append)(curl_slist* list, const char* data) {
    const CurlLibrary& curl = CurlLibrary::Get();
    return curl.Loaded() ? curl.slistAppend(list, data) : nullptr;
}

const char*(curl_easy_strerror)(CURLcode code) {
    const CurlLibrary& curl = CurlLibrary::Get();
    return curl.Loaded() ? curl.easyStrerror(code) : curl.Error().c_str();
}

CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
    va_list arguments;
    va_start(arguments, option);
    const CURLcode result =
        SetOption<CURLcode>(CurlLibrary::Get().easySetopt, handle, option, arguments);
    va_end(arguments);
    return result;
}

CURLMcode(curl_multi_setopt)(CURLM* handle, CURLMoption option, ...) {
    va_list arguments;
    va_start(arguments, option);
    const CURLMcode result =
        SetOption<CURLMcode>(CurlLibrary::Get().multiSetopt, handle, option, arguments);
    va_end(arguments);
    return result;
}

// Every piece of information is written through the one pointer that follows.
CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...) {
    va_list arguments;
    va_start(arguments, info);
    void* into = va_arg(arguments, void*);
    va_end(arguments);
    return CurlLibrary::Get().easyGetinfo(handle, info, into);
}

// The clean-ups accept whatever the entry points gave back, also without a library.
void(curl_easy_cleanup)(CURL* handle) {
    if (handle != nullptr) {
        CurlLibrary::Get().easyCleanup(handle);
    }
}

curl_mimepart*(curl_mime_addpart)(curl_mime* mime) {
    return CurlLibrary::Get().mimeAddpart(mime);
}

CURLcode(curl_mime_data)(curl_mimepart* part, const char* data, size_t size) {
    return CurlLibrary::Get().mimeData(part, data, size);
}

CURLcode(curl_mime_filename)(curl_mimepart* part, const char* filename) {
    return CurlLibrary::Get().mimeFilename(part, filename);
}

void(curl_mime_free)(curl_mime* mime) {
    if (mime != nullptr) {
        CurlLibrary::Get().mimeFree(mime);
    }
}

curl_mime*(curl_mime_init)(CURL* handle) {
    return CurlLibrary::Get().mimeInit(handle);
}

CURLcode(curl_mime_name)(curl_mimepart* part, const char* name) {
    return CurlLibrary::Get().mimeName(part, name);
}

CURLcode(curl_mime_type)(curl_mimepart* part, const char* type) {
    return CurlLibrary::Get().mimeType(part, type);
}

CURLMcode(curl_multi_add_handle)(CURLM* multi, CURL* handle) {
    return CurlLibrary::Get().multiAddHandle(multi, handle);
}

CURLMcode(curl_multi_cleanup)(CURLM* multi) {
    return multi != nullptr ? CurlLibrary::Get().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg*(curl_multi_info_read)(CURLM* multi, int* queued) {
    return CurlLibrary::Get().multiInfoRead(multi, queued);
}

CURLMcode(curl_multi_perform)(CURLM* multi, int* running) {
    return CurlLibrary::Get().multiPerform(multi, running);
}

CURLMcode(curl_multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int extraCount,
                           int milliseconds, int* ready) {
    return CurlLibrary::Get().multiPoll(multi, extra, extraCount, milliseconds, ready);
}

CURLMcode(curl_multi_remove_handle)(CURLM* multi, CURL* handle) {
    return CurlLibrary::Get().multiRemoveHandle(multi, handle);
}

void(curl_slist_free_all)(curl_slist* list) {
    if (list != nullptr) {
        CurlLibrary::Get().slistFreeAll(list);
    }
}

}  // extern "C"
